/*
 * Gives each drawing window its Win32 frame: PaintedWindow creates the window, paints it
 * double-buffered through a virtual Paint, passes the pointer on, and turns the context menu and
 * Ctrl+S, Ctrl+C and Ctrl+P into page commands run through RunPageCommand. Win32PageShell carries
 * those commands out with the save dialog, the clipboard, the print dialog and message boxes. The
 * comparison and strength windows are built on PaintedWindow and each runs in its own loop until
 * closed, while ChooseTaskFile and AskSavePath wrap the open and save dialogs.
 */
#include "win32/win32_window.h"

#include <commdlg.h>

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/path_text.h"
#include "draw/display_text.h"
#include "draw/picture_formats.h"

#ifndef TARVELONDA_VERSION
// Used only when the build does not define the version; StrengthView receives it as text.
#define TARVELONDA_VERSION "0"
#endif

namespace tarvelonda {

namespace {

constexpr wchar_t kWindowClass[] = L"TarvelondaDrawing";
// Ids of the three menu items; the menu's WM_COMMAND and the shortcut keys both reach Command with
// them.
enum Command { kSave = 101, kCopy, kPrint };

}  // namespace

std::filesystem::path Win32PageShell::ChoosePictureFile(const std::filesystem::path& proposed) {
  // The formats GDI+ and the program write: all but PDF, which comes from
  // printing to "Microsoft Print to PDF".
  std::wstring filter;
  // Each format adds a description and a pattern, each ending in a null; the string's own
  // terminator closes the list with the second null the dialog needs.
  for (const PictureFormat& f : kPictureFormats) {
    if (std::string(f.name) == "pdf") continue;
    filter += Wide(std::string(f.description) + " (*." + f.name + ")") + L'\0' +
              Wide(std::string("*.") + f.name) + L'\0';
  }
  // The first format's name is the extension added when the user types none.
  return AskSavePath(owner_, L"RESMI KAYDET", filter.c_str(), Wide(kPictureFormats[0].name).c_str(),
                     proposed);
}

void Win32PageShell::WritePage(const Page& page, const std::filesystem::path& path) {
  SavePageFile(page, path);
}

void Win32PageShell::Complain(const std::string& message) {
  MessageBoxW(owner_, Wide(message).c_str(), L"TARVELONDA", MB_ICONWARNING | MB_OK);
}

// The page goes to the clipboard as a bitmap, with the text (tab-separated,
// for spreadsheets) beside it when there is some.
void Win32PageShell::CopyPage(const Page& page, const std::string& text) {
  HWND owner = owner_;
  HBITMAP handle = nullptr;
  // The page is rendered onto white; if no bitmap can be made, the clipboard is left untouched.
  if (PageBitmap(page)->GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &handle) != Gdiplus::Ok) {
    return;
  }
  // If the clipboard cannot be opened, the bitmap is freed, since nothing else owns it yet.
  if (!OpenClipboard(owner)) {
    DeleteObject(handle);
    return;
  }
  EmptyClipboard();
  // After a successful SetClipboardData the system owns the handle; only a refused one is deleted
  // here.
  if (!SetClipboardData(CF_BITMAP, handle)) DeleteObject(handle);
  if (!text.empty()) {
    const std::wstring wide = Wide(text);
    // Room for the text plus its terminating null, which the copy below includes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (auto* data = static_cast<wchar_t*>(GlobalLock(memory))) {
      std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, data);
      GlobalUnlock(memory);
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
  }
  CloseClipboard();
}

// The system's print dialog, landscape unless the user changes it, and
// the page on the printer chosen ("Microsoft Print to PDF" makes a PDF).
void Win32PageShell::PrintPage(const Page& page, const std::string& docName,
                               const std::filesystem::path&) {
  HWND owner = owner_;
  const std::wstring wideName = Wide(docName);
  bool failed = false;
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
  // GHND gives zeroed movable memory, so only the size, the orientation flag and landscape are
  // set; the dialog starts from it and may replace the handle.
  HGLOBAL mode = GlobalAlloc(GHND, sizeof(DEVMODEW));
  if (auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode))) {
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmFields = DM_ORIENTATION;
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(mode);
  }
  dialog.hDevMode = mode;
  // Cancelling the dialog is not a failure: nothing is printed and nothing is thrown.
  if (PrintDlgW(&dialog) && dialog.hDC) {
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = wideName.empty() ? L"tarvelonda" : wideName.c_str();
    // The page fills the printable area in device pixels, scaled by the printer's DPI against 96,
    // so a 600 DPI printer paints at 6.25 times.
    if (StartDocW(dialog.hDC, &doc) > 0 && StartPage(dialog.hDC) > 0) {
      {
        // The Graphics object is released before EndPage closes the page.
        Gdiplus::Graphics g(dialog.hDC);
        const auto canvas = GdiplusCanvasOn(g);
        const double width = GetDeviceCaps(dialog.hDC, HORZRES);
        const double height = GetDeviceCaps(dialog.hDC, VERTRES);
        page.paint(*canvas, {0, 0, width, height}, GetDeviceCaps(dialog.hDC, LOGPIXELSX) / 96.0);
      }
      EndPage(dialog.hDC);
      EndDoc(dialog.hDC);
    } else {
      failed = true;
    }
    DeleteDC(dialog.hDC);
  }
  // Whichever handles the dialog left in the structure are freed, the one allocated above included
  // if it was kept.
  if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
  // The error is thrown only after the handles are freed.
  if (failed) throw Error("YAZICIYA GONDERILEMEDI");
}

std::filesystem::path AskSavePath(HWND owner, const wchar_t* title, const wchar_t* filter,
                                  const wchar_t* extension, const std::filesystem::path& proposed,
                                  bool askReplace) {
  wchar_t file[MAX_PATH * 4] = L"";
  // Only the file name goes into the buffer, cut to leave room for the null; the zeroed buffer
  // keeps it terminated.
  wcsncpy(file, proposed.filename().native().c_str(), MAX_PATH * 4 - 1);
  const std::wstring folder = proposed.parent_path().native();
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter;
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH * 4;
  // With no folder the dialog chooses its own starting folder.
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = extension;
  dialog.lpstrTitle = title;
  dialog.Flags = OFN_PATHMUSTEXIST | OFN_EXPLORER | (askReplace ? OFN_OVERWRITEPROMPT : 0);
  // Cancel or a dialog failure gives an empty path.
  if (!GetSaveFileNameW(&dialog)) return {};
  return std::filesystem::path(file);
}

PaintedWindow::~PaintedWindow() {
  // The window may already be gone after a close; IsWindow keeps it from being destroyed twice.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void PaintedWindow::RunUntilClosed() {
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  MSG msg;
  // Runs until this window is destroyed or WM_QUIT arrives; messages for other windows are
  // dispatched too.
  while (IsWindow(hwnd_) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void PaintedWindow::Create(const std::wstring& caption, int left, int top, int width, int height) {
  static const bool registered =
      RegisterWindowClass(kWindowClass, &PaintedWindow::Proc, reinterpret_cast<LPCWSTR>(IDC_ARROW),
                          ClassLook::kPainted, true);
  (void)registered;
  // this goes as the creation parameter, from which Proc finds the object.
  hwnd_ = CreateWindowExW(0, kWindowClass, caption.c_str(), WS_OVERLAPPEDWINDOW, left, top, width,
                          height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
}

LRESULT CALLBACK PaintedWindow::Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  // Until the object is found, messages get the default handling.
  auto* self = WindowObject<PaintedWindow>(hwnd, message, l);
  if (!self) return DefWindowProcW(hwnd, message, w, l);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      self->PaintBuffered(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Skipping the erase avoids a flash, since PaintBuffered covers the whole client area.
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_DPICHANGED: {
      // Moved to a screen of another DPI: take the size Windows proposes
      // for it; the painting follows the window's own DPI.
      const auto* r = reinterpret_cast<const RECT*>(l);
      SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_MOUSEMOVE: {
      // Leave tracking is requested on every move, since each WM_MOUSELEAVE ends it.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
      TrackMouseEvent(&track);
      // Coordinates go through short so positions left of or above the client area stay negative.
      self->PointerAt(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
      return 0;
    }
    case WM_MOUSELEAVE:
      self->PointerLeft();
      return 0;
    case WM_CONTEXTMENU:
      // Screen coordinates; -1, -1 means the menu came from the keyboard, which Menu handles.
      self->Menu(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
      return 0;
    case WM_KEYDOWN:
      // Letter keys arrive as uppercase virtual-key codes; without a picture the shortcuts do
      // nothing.
      if (GetKeyState(VK_CONTROL) < 0 && self->HasPicture() && (w == 'S' || w == 'C' || w == 'P')) {
        self->Command(w == 'S' ? kSave : w == 'C' ? kCopy : kPrint);
      }
      return 0;
    case WM_COMMAND:
      self->Command(LOWORD(w));
      return 0;
    case WM_CLOSE:
      // When Closing returns true the window stays; otherwise DefWindowProc destroys it.
      if (self->Closing()) return 0;
      break;
    case WM_NCDESTROY:
      // Clearing the pointer stops later messages from reaching the object once the window is
      // gone.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, w, l);
}

void PaintedWindow::PaintBuffered(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  // At least 1 by 1, since the client area can be empty, for example when minimized.
  const int width = std::max<LONG>(1, client.right), height = std::max<LONG>(1, client.bottom);
  HDC memory = CreateCompatibleDC(dc);
  // Painted off-screen and copied in one BitBlt, so the window shows no half-drawn frame.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  {
    Gdiplus::Graphics g(memory);
    Paint(g, width, height);
  }
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

void PaintedWindow::Menu(int x, int y) {
  // From the keyboard the menu opens just inside the window's top-left corner.
  if (x == -1 && y == -1) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    x = r.left + 20;
    y = r.top + 40;
  }
  HMENU menu = CreatePopupMenu();
  const UINT state = HasPicture() ? MF_ENABLED : MF_GRAYED;
  AppendMenuW(menu, MF_STRING | state, kSave, L"RESMI KAYDET...\tCtrl+S");
  AppendMenuW(menu, MF_STRING | state, kCopy, CopyLabel());
  AppendMenuW(menu, MF_STRING | state, kPrint, L"YAZDIR...\tCtrl+P");
  // The chosen item arrives as WM_COMMAND to this window and so reaches Command.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, x, y, 0, hwnd_, nullptr);
  DestroyMenu(menu);
}

void PaintedWindow::Command(int command) {
  if (command != kSave && command != kCopy && command != kPrint) return;
  RunPageCommand(pages_, Commands(),
                 command == kSave   ? PageCommand::kSave
                 : command == kCopy ? PageCommand::kCopy
                                    : PageCommand::kPrint);
}

namespace {

// The comparison's window: the plot with its table, painted at the
// window's size, and the intensities of every condition under the pointer
// in a strip along the top.
class ComparisonWindow : public PaintedWindow {
 public:
  // conditions_ is a reference, so the vector must outlive the window; ShowComparison keeps it
  // alive while the window runs.
  ComparisonWindow(const std::vector<Condition>& conditions, const CsvDialect& dialect)
      : conditions_(conditions), dialect_(dialect) {
    const double scale = Dpi(nullptr) / 96.0;
    Create(L"TARVELONDA - YUKLEME KOSULLARI KARSILASTIRMASI", CW_USEDEFAULT, CW_USEDEFAULT,
           static_cast<int>(1200 * scale), static_cast<int>(760 * scale));
  }

 protected:
  const wchar_t* CopyLabel() const override { return L"RESMI VE TABLOYU KOPYALA\tCtrl+C"; }

  void Paint(Gdiplus::Graphics& g, int width, int height) override {
    const auto canvas = GdiplusCanvasOn(g);
    const double scale = Scale();
    const double strip = PaintStrip(*canvas, strip_, width, scale);
    const Box page{0, strip, double(width), std::max(1.0, height - strip)};
    // The layout is kept from each paint so that PointerAt reads values from what was last drawn.
    layout_ = LayOutComparison(*canvas, conditions_, page, scale, true);
    PaintComparison(*canvas, conditions_, page, scale, true);
  }

  void PointerAt(int px, int) override {
    // Only the pointer's x picks the values; the readout shows at the next paint.
    strip_.readout = ComparisonPointerText(layout_, conditions_, px);
    Changed();
  }

  void PointerLeft() override {
    strip_.readout.clear();
    Changed();
  }

  PageCommands Commands() override { return ComparisonCommands(conditions_, dialect_); }

 private:
  const std::vector<Condition>& conditions_;
  const CsvDialect dialect_;
  ComparisonLayout layout_;
  Strip strip_;
};

// The strength window: the layer's view painted at the window's size, the
// pointer passed on to it.
class StrengthWindow : public PaintedWindow {
 public:
  StrengthWindow(const ShipData& ship, const std::vector<StrengthCondition>& conditions,
                 const std::vector<std::string>& warnings)
      : view_(ship, conditions, TARVELONDA_VERSION, warnings) {
    const double scale = Dpi(nullptr) / 96.0;
    Create(Wide(view_.Caption()), CW_USEDEFAULT, CW_USEDEFAULT, static_cast<int>(1200 * scale),
           static_cast<int>(860 * scale));
  }

 protected:
  void Paint(Gdiplus::Graphics& g, int width, int height) override {
    const auto canvas = GdiplusCanvasOn(g);
    view_.Paint(*canvas, width, height, Scale());
  }
  void PointerAt(int px, int py) override {
    view_.PointerAt(px, py);
    Changed();
  }
  void PointerLeft() override {
    view_.PointerLeft();
    Changed();
  }
  PageCommands Commands() override { return view_.Commands(); }

 private:
  StrengthView view_;
};

}  // namespace

void ShowStrengthWindow(const ShipData& ship, const std::vector<StrengthCondition>& conditions,
                        const std::vector<std::string>& warnings) {
  // GDI+ is started before the window, and the call returns only once the window is gone or the
  // program quits.
  StartGdiplus();
  StrengthWindow window(ship, conditions, warnings);
  window.RunUntilClosed();
}

void ShowComparison(const std::vector<Condition>& conditions, const CsvDialect& dialect) {
  StartGdiplus();
  ComparisonWindow window(conditions, dialect);
  window.RunUntilClosed();
}

std::filesystem::path ChooseTaskFile() {
  wchar_t file[MAX_PATH * 4] = L"";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  // The first pattern matches the extension in either case; no owner is set, so the dialog stands
  // alone.
  dialog.lpstrFilter = L"GOREV DOSYALARI (*.TSK)\0*.TSK;*.tsk\0TUM DOSYALAR (*.*)\0*.*\0";
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH * 4;
  dialog.lpstrTitle = L"GOREV DOSYASI AC";
  // The file must exist; cancel gives an empty path.
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  if (!GetOpenFileNameW(&dialog)) return {};
  return std::filesystem::path(file);
}

}  // namespace tarvelonda
