/*
 * Builds and drives the editor's main window on Win32. It holds labelled fields, the load table,
 * the preview, a figures box, the findings list and a status bar, with File and Edit menus and
 * their accelerator keys. Menus and keys both deliver WM_COMMAND ids, offset by kCommandBase,
 * which Command hands to the EditorSession; the window itself keeps layout, fonts and focus. The
 * constructor creates the window before the controls, menus and fonts, and Run starts the session
 * before entering the message loop.
 */
#include "win32/win32_editor.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/editor_texts.h"

namespace tarvelonda {

namespace {

constexpr wchar_t kEditorClass[] = L"TarvelondaEditor";
// Menu and accelerator ids are a command's number plus this base, and Handle subtracts it back, so
// both directions depend on it.
constexpr int kCommandBase = 1000;

int Id(EditorCommand command) { return kCommandBase + static_cast<int>(command); }

// The keys of each command as its menu item shows them, and the menus they
// stand in.
struct CommandKeys {
  EditorCommand command;
  const char* keys;
  // Puts a separator line before this item in its menu.
  bool separatorBefore;
};
// These key texts are only shown in the menu; the keys that act come from MakeKeys's table, so the
// two must be kept in step.
constexpr CommandKeys kFileCommands[] = {
    {EditorCommand::kSave, "Ctrl+S", false},  {EditorCommand::kSaveAs, "Ctrl+Shift+S", false},
    {EditorCommand::kSaveAndRun, "F5", true}, {EditorCommand::kSaveAndWrite, "Shift+F5", false},
    {EditorCommand::kClose, "Ctrl+W", true},
};
constexpr CommandKeys kEditCommands[] = {
    {EditorCommand::kUndo, "Ctrl+Z", false},          {EditorCommand::kRedo, "Ctrl+Y", false},
    {EditorCommand::kCopyRows, "Ctrl+C", true},       {EditorCommand::kPasteRows, "Ctrl+V", false},
    {EditorCommand::kInsertRow, "Ins", true},         {EditorCommand::kDeleteRows, "Del", false},
    {EditorCommand::kDuplicateRows, "Ctrl+D", false}, {EditorCommand::kMoveUp, "Alt+YUKARI", false},
    {EditorCommand::kMoveDown, "Alt+ASAGI", false},   {EditorCommand::kSortRows, "Ctrl+R", false},
};

HACCEL MakeKeys() {
  auto key = [](BYTE modifiers, WORD key, EditorCommand command) {
    return ACCEL{static_cast<BYTE>(FVIRTKEY | modifiers), key, static_cast<WORD>(Id(command))};
  };
  using C = EditorCommand;
  ACCEL keys[] = {
      key(FCONTROL, 'S', C::kSave),      key(FCONTROL | FSHIFT, 'S', C::kSaveAs),
      key(0, VK_F5, C::kSaveAndRun),     key(FSHIFT, VK_F5, C::kSaveAndWrite),
      key(FCONTROL, 'W', C::kClose),     key(FCONTROL, 'Z', C::kUndo),
      key(FCONTROL, 'Y', C::kRedo),      key(FCONTROL | FSHIFT, 'Z', C::kRedo),
      key(FCONTROL, 'C', C::kCopyRows),  key(FCONTROL, 'V', C::kPasteRows),
      key(0, VK_INSERT, C::kInsertRow),  key(FCONTROL, 'I', C::kInsertRow),
      key(0, VK_DELETE, C::kDeleteRows), key(FCONTROL, 'D', C::kDuplicateRows),
      key(FALT, VK_UP, C::kMoveUp),      key(FALT, VK_DOWN, C::kMoveDown),
      key(FCONTROL, 'R', C::kSortRows),
  };
  return CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

HWND Child(HWND parent, const wchar_t* kind, DWORD style, DWORD exStyle = 0) {
  // Every child starts at 10 by 10 pixels; Layout then gives each its real place.
  return CreateWindowExW(exStyle, kind, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

Win32Editor::Win32Editor(const std::filesystem::path& path)
    : session_(std::make_unique<EditorSession>(*this, path)) {
  // Common controls and the window class are set up once per process, however many editors are
  // made.
  static const bool registered = [] {
    INITCOMMONCONTROLSEX common{sizeof common, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&common);
    return RegisterWindowClass(kEditorClass, &Win32Editor::Proc,
                               reinterpret_cast<LPCWSTR>(IDC_ARROW), ClassLook::kDialogFace, true);
  }();
  (void)registered;
  StartGdiplus();
  // 1200 by 760 at 96 dots per inch, within the screen's work area.
  const double scale = Dpi(nullptr) / 96.0;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = std::min(static_cast<int>(1200 * scale), int(work.right - work.left));
  const int height = std::min(static_cast<int>(760 * scale), int(work.bottom - work.top));
  // this is the create parameter, which Proc stores on WM_NCCREATE.
  hwnd_ = CreateWindowExW(0, kEditorClass, L"TARVELONDA DUZENLEYICI", WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, nullptr,
                          GetModuleHandleW(nullptr), this);
  errorBrush_ = CreateSolidBrush(RGB(255, 200, 200));
  warningBrush_ = CreateSolidBrush(RGB(255, 235, 180));
  keys_ = MakeKeys();
  // Order matters: SetFonts sends the font to the children MakeControls made and uses table_ and
  // preview_, and Layout measures labels with that font.
  MakeControls();
  MakeMenus();
  SetFonts();
  Layout();
}

Win32Editor::~Win32Editor() {
  // A running worker is waited for before anything else is destroyed.
  if (worker_.joinable()) worker_.join();
  // The window may already be gone, hence the IsWindow test.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  DestroyAcceleratorTable(keys_);
  DeleteObject(errorBrush_);
  DeleteObject(warningBrush_);
  if (font_) DeleteObject(font_);
}

void Win32Editor::MakeControls() {
  // labels_ is filled in this order: Layout puts the first two in the first column and the last
  // three before the three number fields.
  const char* labels[] = {kTitleLabel, kRangeLabel, kStartLabel, kEndLabel, kStationsLabel};
  for (int i = 0; i < 5; ++i) {
    labels_[i] = Child(hwnd_, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE);
    SetWindowTextW(labels_[i], Wide(labels[i]).c_str());
  }
  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0,
                          0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, 600);
  for (HWND& field : fields_) {
    field = Child(hwnd_, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    // Each field is subclassed with this editor as its reference data, so FieldProc can reach it.
    SetWindowSubclass(field, &Win32Editor::FieldProc, 1, reinterpret_cast<DWORD_PTR>(this));
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId the field's handle, and TTF_SUBCLASS lets the tooltip watch the mouse
    // over it by itself; the tip text starts empty.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(field);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  table_ = std::make_unique<LoadTable>(
      hwnd_, session_->loads(), session_->unread(),
      LoadTable::Events{[this](int row, int column, const std::string& text) {
                          session_->EditCell(row, column, text);
                        },
                        [this] { CurrentMoved(); },
                        [this] { ShowStatus(kComputedColumnNote, 4000); }});
  preview_ = std::make_unique<PreviewPane>(hwnd_);
  figures_ = Child(hwnd_, L"EDIT", ES_MULTILINE | ES_READONLY);
  findings_ = Child(
      hwnd_, L"LISTBOX",
      WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOINTEGRALHEIGHT,
      WS_EX_CLIENTEDGE);
  SetWindowSubclass(findings_, &Win32Editor::FindingsProc, 1, reinterpret_cast<DWORD_PTR>(this));
  // Made last on purpose: Proc treats a null status_ as a window still being built.
  status_ = Child(hwnd_, STATUSCLASSNAMEW, SBARS_SIZEGRIP);
}

void Win32Editor::MakeMenus() {
  HMENU bar = CreateMenu();
  auto menu = [&](const char* title, const auto& commands) {
    HMENU popup = CreatePopupMenu();
    for (const CommandKeys& c : commands) {
      if (c.separatorBefore) AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      // The tab puts the keys in the menu's right-hand column.
      const std::string label = CommandLabel(c.command) + "\t" + c.keys;
      AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(Id(c.command)), Wide(label).c_str());
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Wide(title).c_str());
  };
  menu(kFileMenu, kFileCommands);
  menu(kEditMenu, kEditCommands);
  SetMenu(hwnd_, bar);
}

// The message font at the window's own DPI, for every control.
void Win32Editor::SetFonts() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW face = metrics.lfMessageFont;
  // The metrics come scaled to the screen's DPI, and MulDiv rescales them to the window's: a
  // height of -12 at 96 on a 144 DPI window gives -18.
  face.lfHeight =
      MulDiv(face.lfHeight, static_cast<int>(Dpi(hwnd_)), static_cast<int>(Dpi(nullptr)));
  HFONT old = font_;
  font_ = CreateFontIndirectW(&face);
  EnumChildWindows(
      hwnd_,
      [](HWND child, LPARAM font) {
        SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(font_));
  table_->SetFont(font_, Dpi(hwnd_) / 96.0);
  preview_->SetFont(font_);
  // The findings' heights follow the font.
  MeasureFindings();
  // The old font is deleted only after every control holds the new one.
  if (old) DeleteObject(old);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

int Win32Editor::FiguresHeight(int width) const {
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, font_);
  // The text wraps to the box's width less 8 pixels, with 10 as the floor.
  RECT r{0, 0, std::max(width - 8, 10), 0};
  // An empty text is measured as one space, so the box keeps the height of one line.
  const std::wstring text = figuresText_.empty() ? L" " : figuresText_;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  return r.bottom + 6;
}

// The fields in two rows at the top, the table on the left and the
// preview, the figures and the findings on the right, in proportions that
// follow the window's size.
void Win32Editor::Layout() {
  RECT client;
  GetClientRect(hwnd_, &client);
  // The status bar sizes itself on WM_SIZE; its height is read only afterwards.
  SendMessageW(status_, WM_SIZE, 0, 0);
  RECT bar;
  GetWindowRect(status_, &bar);
  const int statusHeight = bar.bottom - bar.top;
  // The first status part takes 55 of each hundred pixels of the width, and -1 runs the second to
  // the edge.
  const int parts[] = {client.right * 11 / 20, -1};
  SendMessageW(status_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  const double scale = Dpi(hwnd_) / 96.0;
  // Margin and row height are 6 and 24 pixels at 96 DPI, scaled: 9 and 36 at 144 DPI.
  const int m = static_cast<int>(6 * scale), row = static_cast<int>(24 * scale);
  const int width = client.right, height = client.bottom - statusHeight;
  auto labelWidth = [&](HWND label) {
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font_);
    const std::wstring text = WindowText(label);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return size.cx + m;
  };
  // The first column fits the wider of the first two labels, so the fields of both rows start at
  // the same x.
  const int first = std::max(labelWidth(labels_[0]), labelWidth(labels_[1]));
  MoveWindow(labels_[0], m, m, first, row, TRUE);
  MoveWindow(fields_[kTitleField], m + first, m, std::max(width - 2 * m - first, 10), row, TRUE);
  int x = m, y = 2 * m + row;
  MoveWindow(labels_[1], x, y, first, row, TRUE);
  x += first;
  const int numberWidth = static_cast<int>(110 * scale);
  // The three number fields follow their labels in one row, each 110 pixels wide at 96 DPI, with
  // two margins between them.
  for (int i = 0; i < 3; ++i) {
    const int label = labelWidth(labels_[2 + i]);
    MoveWindow(labels_[2 + i], x, y, label, row, TRUE);
    x += label;
    MoveWindow(fields_[kStartField + i], x, y, numberWidth, row, TRUE);
    x += numberWidth + 2 * m;
  }
  const int top = y + row + m, bottom = height - m;
  const int body = std::max(bottom - top, 10);
  // The table as wide as its number columns and a description of 250
  // pixels at 96 DPI need, from 57 to 70 hundredths of the width, so
  // that at a high DPI no column hides behind a scroll bar.
  const int share = std::clamp(table_->WidthFor(static_cast<int>(250 * scale)),
                               (width - 3 * m) * 57 / 100, (width - 3 * m) * 70 / 100);
  // Example: at a width of 1000 with a margin of 6, the table's width is held between 559 and 687.
  const int tableWidth = std::max(share, 10);
  MoveWindow(table_->hwnd(), m, top, tableWidth, body, TRUE);
  const int right = 2 * m + tableWidth, rightWidth = std::max(width - right - m, 10);
  // The figures take at most a quarter of the body; the preview gets 62 of each hundred pixels
  // left after the figures and two margins, and the findings the rest.
  const int figures = std::min(FiguresHeight(rightWidth), body / 4);
  const int preview = std::max((body - figures - 2 * m) * 62 / 100, 10);
  MoveWindow(preview_->hwnd(), right, top, rightWidth, preview, TRUE);
  MoveWindow(figures_, right, top + preview + m, rightWidth, figures, TRUE);
  const int listTop = top + preview + figures + 2 * m;
  RECT was;
  GetWindowRect(findings_, &was);
  MoveWindow(findings_, right, listTop, rightWidth, std::max(bottom - listTop, 10), TRUE);
  // The findings are measured again only when the list's width changed.
  if (was.right - was.left != rightWidth) MeasureFindings();
}

void Win32Editor::Run() {
  session_->Start();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  // The table is where the work is: the keys go there first (the session
  // made its first row's start current).
  SetFocus(table_->hwnd());
  MSG msg;
  // An Alt key that was part of a command's keys (Alt+Up): its release is
  // no press of Alt alone, which would put the menu bar in keyboard mode
  // and give it the keys that follow.
  bool altTaken = false;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Accelerators act only for this window and its children, not for other windows on this
    // thread.
    const bool ours = msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd);
    // A fresh press of Alt clears the flag.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_MENU) altTaken = false;
    // EditKey is asked first, so a key that a text box needs, such as Ctrl+C or Delete, reaches it
    // instead of becoming a command.
    if (ours && !EditKey(msg) && TranslateAcceleratorW(hwnd_, keys_, &msg)) {
      // Remembers that Alt was held for the command just taken.
      altTaken = altTaken || GetKeyState(VK_MENU) < 0;
      continue;
    }
    // That Alt's release is swallowed, so the menu bar does not take the following keys.
    if (altTaken && (msg.message == WM_SYSKEYUP || msg.message == WM_KEYUP) &&
        msg.wParam == VK_MENU) {
      altTaken = false;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// In a field or a cell being edited, the keys that edit text are the
// field's: copy, paste, cut, its own undo, Delete and Insert.
bool Win32Editor::EditKey(const MSG& msg) const {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  const HWND focus = GetFocus();
  // Only the fields and the table's cell editor qualify; in the table itself these keys stay
  // commands.
  if (FieldOf(focus) < 0 && focus != table_->editor()) return false;
  const bool control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  // With Alt held, every key is left to the accelerators.
  if (alt) return false;
  switch (msg.wParam) {
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
    case 'Y':
    case 'A':
      // Ctrl with C, V, X, Z, Y or A edits the text; the letter alone is just typed.
      return control;
    case VK_DELETE:
    case VK_INSERT:
      // Delete and Insert belong to the text whether or not Ctrl is held.
      return true;
    default:
      return false;
  }
}

int Win32Editor::FieldOf(HWND hwnd) const {
  // Returns the index of the field with this handle, or -1; a null handle never matches.
  for (int i = 0; i < 4; ++i) {
    if (hwnd && fields_[i] == hwnd) return i;
  }
  return -1;
}

LRESULT CALLBACK Win32Editor::Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  auto* self = WindowObject<Win32Editor>(hwnd, message, l);
  // hwnd_ is set on this first message, before CreateWindowExW has returned the handle.
  if (self && message == WM_NCCREATE) self->hwnd_ = hwnd;
  // Until status_ exists, every message goes to DefWindowProcW, so a WM_SIZE during creation never
  // reaches Layout with controls missing.
  if (!self || !self->status_) return DefWindowProcW(hwnd, message, w, l);
  return self->Handle(message, w, l);
}

LRESULT Win32Editor::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      const double scale = Dpi(hwnd_) / 96.0;
      // The smallest size is 720 by 480 at 96 DPI, scaled.
      reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {static_cast<LONG>(720 * scale),
                                                          static_cast<LONG>(480 * scale)};
      return 0;
    }
    case WM_DPICHANGED: {
      // Moved to a screen of another DPI: the size Windows proposes, and
      // the fonts and columns for it.
      const auto* r = reinterpret_cast<const RECT*>(l);
      // Fonts come before SetWindowPos, so the WM_SIZE it causes lays out with the new font.
      SetFonts();
      SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      return 0;
    }
    case WM_ACTIVATE:
      // As a dialog does: the control that had the keys gets them back.
      if (LOWORD(w) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Only a child of this window is remembered.
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
      } else {
        // A box or dialog closing gives the window back (it was disabled
        // meanwhile), and the keys with it.
        SetFocus(lastFocus_ && IsWindowVisible(lastFocus_) ? lastFocus_ : table_->hwnd());
      }
      return 0;
    case WM_COMMAND:
      // A zero lParam marks a menu or accelerator, not a control; ids outside the command range
      // fall through.
      if (l == 0 && LOWORD(w) >= kCommandBase &&
          LOWORD(w) <= kCommandBase + static_cast<int>(kLastCommand)) {
        Command(static_cast<EditorCommand>(LOWORD(w) - kCommandBase));
        return 0;
      }
      // A field's edit is finished when it loses the keys.
      if (HIWORD(w) == EN_KILLFOCUS) FinishField(FieldOf(reinterpret_cast<HWND>(l)));
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(l);
      // The table's answer becomes this message's result.
      if (header->hwndFrom == table_->hwnd()) return table_->Notify(header);
      break;
    }
    case WM_CTLCOLOREDIT:
      // A non-null brush from FieldColour paints the field; a null one leaves the default colours.
      if (HBRUSH marked = FieldColour(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l))) {
        return reinterpret_cast<LRESULT>(marked);
      }
      break;
    case WM_DRAWITEM:
      if (reinterpret_cast<const DRAWITEMSTRUCT*>(l)->hwndItem == findings_) {
        DrawFinding(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
        return TRUE;
      }
      break;
    case WM_TIMER:
      if (w == kStatusTimer) {
        // The status timer fires once: it is killed, and the first status part is cleared.
        KillTimer(hwnd_, kStatusTimer);
        SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
      } else if (w == kWatchTimer) {
        CheckWatched();
      }
      return 0;
    case kCalculatedMessage:
      Calculated();
      return 0;
    case kJumpMessage:
      Jump(static_cast<int>(w));
      return 0;
    case WM_CLOSE:
      // Close decides whether the window goes; DefWindowProcW would destroy it at once.
      Close();
      return 0;
    case WM_DESTROY:
      // Ends Run's message loop.
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, w, l);
}

void Win32Editor::Command(EditorCommand command) {
  using C = EditorCommand;
  const HWND focus = GetFocus();
  const bool inText = FieldOf(focus) >= 0 || focus == table_->editor();
  // While busy_ is set, no command runs, not even copy or paste in a field.
  if (busy_) return;
  if (inText && (command == C::kCopyRows || command == C::kPasteRows)) {
    // When a text box has the keys, the menu's Copy and Paste act on its text, not on rows.
    SendMessageW(focus, command == C::kCopyRows ? WM_COPY : WM_PASTE, 0, 0);
    return;
  }
  // Pending text edits are committed first, so the command sees them and the row read next is
  // current.
  FinishEdits();
  const int row = table_->row();
  switch (command) {
    case C::kSave:
      session_->Save();
      break;
    case C::kSaveAs:
      session_->SaveAs();
      break;
    case C::kSaveAndRun:
    case C::kSaveAndWrite:
      session_->Run(command == C::kSaveAndRun);
      break;
    case C::kClose:
      Close();
      break;
    case C::kUndo:
      session_->Undo();
      break;
    case C::kRedo:
      session_->Redo();
      break;
    case C::kCopyRows:
      CopyRows();
      break;
    case C::kPasteRows:
      PasteRows();
      break;
    case C::kInsertRow:
      session_->InsertRow(row);
      break;
    case C::kDeleteRows:
      // Delete is a field's own key elsewhere.
      if (focus == table_->hwnd()) session_->DeleteRows(table_->SelectedRows());
      break;
    case C::kDuplicateRows:
      session_->DuplicateRows(table_->SelectedRows());
      break;
    case C::kMoveUp:
    case C::kMoveDown:
      // Up moves by -1, down by +1.
      session_->MoveRow(row, table_->column(), command == C::kMoveUp ? -1 : 1);
      break;
    case C::kSortRows:
      session_->SortRows();
      break;
  }
}

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  // One extra place holds the terminating null; the string is then cut back to the length.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

std::wstring WindowsLines(const std::string& utf8) {
  std::wstring text;
  for (wchar_t c : Wide(utf8)) {
    // Each \n gets a \r before it, as edit controls need to break lines.
    if (c == L'\n') text += L'\r';
    text += c;
  }
  return text;
}

}  // namespace tarvelonda
