/*
 * Builds two dialog-like windows from plain child controls and runs a private message loop for
 * each until its window procedure marks the shared state done. RunPrompt lays out an optional
 * wrapped title, the prompt, an edit field and two buttons, lets the caller place the window, and
 * returns the field's text for OK or nothing otherwise. RunEditorBox lays out an icon, wrapped
 * text and one to three answer buttons, disables the owner while it waits, and maps the clicked id
 * to a BoxAnswer. Each procedure finds its state through GWLP_USERDATA, which points at a stack
 * object that lives only while the loop runs.
 */
#include "win32/win32_prompt.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvelonda {

namespace {

constexpr wchar_t kPromptClass[] = L"TarvelondaPrompt";
constexpr wchar_t kBoxClass[] = L"TarvelondaBox";

// Shared by RunPrompt and PromptProc through GWLP_USERDATA: done ends the loop, accepted is set
// only by IDOK, and focus remembers the child that had the keys when the prompt lost activation.
struct PromptState {
  bool done = false;
  bool accepted = false;
  std::wstring answer;
  HWND field = nullptr;
  HWND focus = nullptr;
};

LRESULT CALLBACK PromptProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      // OK and Cancel both copy the field's text, but only IDOK sets accepted, so a cancelled
      // prompt ends the loop with no answer returned.
      if (state && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        state->accepted = LOWORD(w) == IDOK;
        const int length = GetWindowTextLengthW(state->field);
        // The buffer has one extra character for the terminator GetWindowTextW writes, and the
        // resize then drops it; an empty field gives length 0 and an empty answer.
        state->answer.assign(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(state->field, state->answer.data(), length + 1);
        state->answer.resize(static_cast<size_t>(length));
        state->done = true;
        return 0;
      }
      break;
    // Closing from the title bar, or by the WM_CLOSE that CancelPrompt posts, ends the loop
    // without accepted; returning 0 keeps DefWindowProc from destroying the window while the loop
    // still runs.
    case WM_CLOSE:
      if (state) state->done = true;
      return 0;
    case WM_ACTIVATE:
      // As a dialog does: the control that had the keys gets them back
      // when the prompt is active again, the field at first.
      if (state && LOWORD(w) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) state->focus = focus;
      } else if (state) {
        SetFocus(state->focus ? state->focus : state->field);
      }
      // Returning 0 instead of passing the message on keeps DefWindowProc from moving the focus to
      // the prompt window itself on activation.
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, w, l);
}

// Created once from the system's message font and kept for the process, so every control and every
// measurement uses the same font.
HFONT MessageFont() {
  static HFONT font = [] {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }();
  return font;
}

// The height of wrapped text in the message font at a width.
int TextHeight(const std::wstring& text, int width) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MessageFont());
  // A zero bottom with DT_CALCRECT makes DrawTextW grow the rectangle downward to fit the text
  // wrapped at width, so r.bottom is the height.
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return r.bottom;
}

HWND Control(HWND parent, const wchar_t* kind, const std::wstring& text, DWORD style, int id, int x,
             int y, int w, int h) {
  // Only edit controls get the sunken client edge; the id travels in the menu slot, which is how a
  // child window carries it into WM_COMMAND's LOWORD.
  HWND c = CreateWindowExW(kind == std::wstring(L"EDIT") ? WS_EX_CLIENTEDGE : 0, kind, text.c_str(),
                           WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(MessageFont()), TRUE);
  return c;
}

bool RegisterPrompt() {
  // The static local registers the class on the first call only; later calls return the stored
  // result.
  static const bool registered =
      RegisterWindowClass(kPromptClass, PromptProc, reinterpret_cast<LPCWSTR>(IDC_ARROW),
                          ClassLook::kDialogFace, false);
  return registered;
}

}  // namespace

std::optional<std::string> RunPrompt(const PromptText& text, int width,
                                     const std::function<void(int, int, int&, int&)>& place,
                                     HWND owner, HWND& open) {
  RegisterPrompt();
  const std::wstring wideTitle = Wide(text.title);
  // Sizes follow the screen's DPI against 96: at 96 DPI and width 400, margin is 10 and inner is
  // 400 - 20 - 16 = 364.
  const double scale = Dpi(nullptr) / 96.0;
  const int margin = static_cast<int>(10 * scale);
  const int inner = width - 2 * margin - 16;
  // An empty or all-space title is not drawn inside, and a drawn title's height is capped at 120,
  // so a long title cannot push the field down without limit.
  const bool showTitle = wideTitle.find_first_not_of(L' ') != std::wstring::npos;
  const int titleHeight = showTitle ? std::min(TextHeight(wideTitle, inner), 6 * 20) : 0;
  const std::wstring widePrompt = Wide(text.prompt);
  const int promptHeight = TextHeight(widePrompt, inner);
  const int row = static_cast<int>(24 * scale), button = static_cast<int>(80 * scale);

  PromptState state;
  // Created hidden at a provisional height of 100; the real height is known only after the
  // controls are laid out.
  HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kPromptClass,
                                wideTitle.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, width,
                                100, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The state pointer is set before any child exists; a message that arrives earlier finds a null
  // state, which PromptProc checks for.
  SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  int y = margin;
  if (showTitle) {
    Control(dialog, L"STATIC", wideTitle, SS_LEFT | SS_EDITCONTROL | SS_NOPREFIX, 10, margin, y,
            inner, titleHeight);
    y += titleHeight + margin / 2;
  }
  Control(dialog, L"STATIC", widePrompt, SS_LEFT | SS_NOPREFIX, 11, margin, y, inner, promptHeight);
  y += promptHeight + margin / 2;
  state.field = Control(dialog, L"EDIT", Wide(text.defaultText), WS_TABSTOP | ES_AUTOHSCROLL, 12,
                        margin, y, inner, row);
  y += row + margin;
  // The buttons sit flush right: at 96 DPI with inner 364 and buttons 80 wide, OK spans 209 to 289
  // and Cancel 294 to 374, margin / 2 apart.
  Control(dialog, L"BUTTON", L"Tamam", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
          margin + inner - 2 * button - margin / 2, y, button, row);
  Control(dialog, L"BUTTON", L"Vazgec", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL,
          margin + inner - button, y, button, row);
  y += row + margin;
  // The client height y becomes the outer height once caption and frame are added; the width
  // passed to place and SetWindowPos stays the given width.
  RECT frame{0, 0, width, y};
  AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE,
                     WS_EX_DLGMODALFRAME | WS_EX_TOPMOST);
  const int outerHeight = frame.bottom - frame.top;
  int x = 0, top = 0;
  // The caller picks the top-left corner from the outer size; x and top stay 0 if it writes
  // nothing.
  place(width, outerHeight, x, top);
  SetWindowPos(dialog, HWND_TOPMOST, x, top, width, outerHeight, SWP_SHOWWINDOW);
  // Selecting the suggested answer lets the first key typed replace it.
  SendMessageW(state.field, EM_SETSEL, 0, -1);
  SetForegroundWindow(dialog);
  SetFocus(state.field);

  // The run waits here; the windows meanwhile take the pointer and their
  // commands.
  open = dialog;
  MSG msg;
  // IsDialogMessageW gives Tab between controls, Enter as IDOK and Esc as IDCANCEL; the loop also
  // ends when GetMessageW returns 0 or less, with accepted still false unless OK came first.
  while (!state.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // open is cleared before the window is destroyed, so a later CancelPrompt has no stale handle to
  // post to.
  open = nullptr;
  DestroyWindow(dialog);
  if (!state.accepted) return std::nullopt;
  return Utf8Text(state.answer);
}

namespace {

// The buttons' ids: Esc gives IDCANCEL, which is the way back.
constexpr int kGoOnId = IDYES, kDiscardId = IDNO, kBackId = IDCANCEL, kTellId = IDOK;

// answer starts at kBackId, so a box closed without a click answers back; byDefault is what
// DM_GETDEFID reports for Enter.
struct BoxState {
  bool done = false;
  int answer = kBackId;
  int byDefault = kBackId;
};

LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      // Any button click ends the box with that button's id; Esc reaches here as IDCANCEL from
      // IsDialogMessageW, which is kBackId.
      if (state && HIWORD(w) == BN_CLICKED) {
        state->answer = LOWORD(w);
        state->done = true;
        return 0;
      }
      break;
    case DM_GETDEFID:
      // Enter, wherever the focus is but on another button.
      if (state) return MAKELRESULT(state->byDefault, DC_HASDEFID);
      break;
    case WM_CLOSE:
      if (state) {
        state->answer = kBackId;
        state->done = true;
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, w, l);
}

void RegisterBox() {
  static const bool registered = RegisterWindowClass(
      kBoxClass, BoxProc, reinterpret_cast<LPCWSTR>(IDC_ARROW), ClassLook::kDialogFace, false);
  (void)registered;
}

// The label's width on one line in the message font, which sizes its button.
int LabelWidth(const std::wstring& label) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MessageFont());
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return r.right;
}

// Centred on the owner, or on the screen without one.
void PlaceBox(HWND box, HWND owner, int width, int height) {
  RECT area;
  if (owner && IsWindowVisible(owner)) {
    GetWindowRect(owner, &area);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  // The box is centred on the owner's or the work area's rectangle, clamped so neither coordinate
  // is below 0.
  const int x = std::max<int>(0, (area.left + area.right - width) / 2);
  const int y = std::max<int>(0, (area.top + area.bottom - height) / 2);
  SetWindowPos(box, HWND_TOP, x, y, width, height, SWP_SHOWWINDOW);
}

}  // namespace

BoxAnswer RunEditorBox(const EditorBox& box, BoxSign sign, HWND owner) {
  RegisterBox();
  // At 96 DPI margin is 12, the icon 32, a row 26 and the text 420 wide; the text area is at least
  // as tall as the icon.
  const double scale = Dpi(nullptr) / 96.0;
  const int margin = static_cast<int>(12 * scale), icon = static_cast<int>(32 * scale);
  const int row = static_cast<int>(26 * scale), textWidth = static_cast<int>(420 * scale);
  const std::wstring text = Wide(box.text);
  const int textHeight = std::max(icon, TextHeight(text, textWidth));
  // The answers offered, in the system's order: on, losing, back.
  std::vector<std::pair<int, std::wstring>> buttons;
  // A button appears only for a non-empty label, so a box offers one, two or three answers in this
  // order.
  if (!box.goOn.empty()) buttons.emplace_back(kGoOnId, Wide(box.goOn));
  if (!box.discard.empty()) buttons.emplace_back(kDiscardId, Wide(box.discard));
  if (!box.back.empty()) buttons.emplace_back(kBackId, Wide(box.back));
  BoxState state;
  // With no answers given the box is a message with a single default button whose id, IDOK, maps
  // to kBack at the end.
  if (buttons.empty()) {
    buttons.emplace_back(kTellId, L"&TAMAM");
    state.byDefault = kTellId;
  } else {
    // Any byDefault other than kGoOn or kDiscard makes the back button the default.
    state.byDefault = box.byDefault == BoxAnswer::kGoOn      ? kGoOnId
                      : box.byDefault == BoxAnswer::kDiscard ? kDiscardId
                                                             : kBackId;
  }
  int buttonsWidth = 0;
  std::vector<int> widths;
  for (const auto& [id, label] : buttons) {
    // Each button is at least 88 wide at 96 DPI, or its label plus a margin on each side;
    // buttonsWidth adds margin / 2 after each.
    widths.push_back(std::max(static_cast<int>(88 * scale), LabelWidth(label) + 2 * margin));
    buttonsWidth += widths.back() + margin / 2;
  }
  // The content is as wide as icon, gap and text together, or the row of buttons if that is wider.
  const int inner = std::max(icon + margin + textWidth, buttonsWidth);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU, exStyle = WS_EX_DLGMODALFRAME;
  HWND dialog = CreateWindowExW(exStyle, kBoxClass, Wide(box.title).c_str(), style, 0, 0, 100, 100,
                                owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  // IDI_ERROR, IDI_WARNING and IDI_QUESTION, as wide resource names.
  const wchar_t* iconName = MAKEINTRESOURCEW(sign == BoxSign::kError     ? 32513
                                             : sign == BoxSign::kWarning ? 32515
                                                                         : 32514);
  HWND shown = Control(dialog, L"STATIC", L"", SS_ICON, 20, margin, margin, icon, icon);
  SendMessageW(shown, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, iconName)), 0);
  Control(dialog, L"STATIC", text, SS_LEFT | SS_NOPREFIX, 21, 2 * margin + icon, margin, textWidth,
          textHeight);
  const int y = 2 * margin + textHeight;
  // Buttons end flush with the content's right edge: at 96 DPI two 88-wide buttons give
  // buttonsWidth 188 and inner 464, so x starts at 294 and the second button ends at 476, which is
  // margin + inner.
  int x = margin + inner - buttonsWidth + margin / 2;
  HWND first = nullptr;  // the default button, which has the focus first
  for (size_t i = 0; i < buttons.size(); ++i) {
    const bool isDefault = buttons[i].first == state.byDefault;
    HWND b = Control(dialog, L"BUTTON", buttons[i].second,
                     WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), buttons[i].first,
                     x, y, widths[i], row);
    if (isDefault) first = b;
    x += widths[i] + margin / 2;
  }
  // The client size adds a margin on both sides and below the buttons, then becomes the outer size
  // that PlaceBox centres.
  RECT frame{0, 0, inner + 2 * margin, y + row + margin};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  PlaceBox(dialog, owner, frame.right - frame.left, frame.bottom - frame.top);
  // Modal: the owner takes nothing while the box is up.
  if (owner) EnableWindow(owner, FALSE);
  SetForegroundWindow(dialog);
  // The default button takes the focus first; first stays null if no button matches byDefault.
  SetFocus(first);
  MSG msg;
  bool quit = false;
  // GetMessageW returning 0 means WM_QUIT was taken from the queue; quit records it so that it is
  // not lost.
  while (!state.done) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The owner is enabled again before the box goes, so that it becomes
  // the active window again.
  if (owner) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  // The quit this loop took is posted again with its exit code, so the program's own loop ends as
  // asked.
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  // Only kGoOnId and kDiscardId map to their own answers; kBackId, kTellId and a close all give
  // kBack.
  return state.answer == kGoOnId      ? BoxAnswer::kGoOn
         : state.answer == kDiscardId ? BoxAnswer::kDiscard
                                      : BoxAnswer::kBack;
}

}  // namespace tarvelonda
