/*
 * Draws the program's pages on Windows and runs its windows and prompts. GdiplusCanvas implements
 * Canvas on a GDI+ Graphics, and the helpers around it turn a page into a PNG file, a clipboard
 * bitmap or a printed sheet. PaintedWindow owns a top-level window, routes its messages to virtual
 * hooks and paints through an off-screen bitmap; Win32Window holds one run window's drawing, facts
 * and notice, and ComparisonWindow runs its own message loop. Win32Screens creates its two run
 * windows lazily through Get, fills their facts from the Describe calls and asks for text in a
 * prompt whose message loop keeps every window live while the run waits. StartGdiplus must have
 * run before anything paints, and closing a run window by hand makes the open prompt, and every
 * later one, end the run with an Error.
 */
#include "screens/win32_screens.h"

#include <commdlg.h>
#include <objidl.h>
// gdiplus.h wants min and max, which NOMINMAX keeps out of windows.h.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <cmath>
#include <functional>
#include <map>

#include "base/error.h"
#include "base/format.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "screens/canvas.h"
#include "screens/display_text.h"
#include "screens/picture_formats.h"

namespace tarvelonda {

namespace {

// Twips are 1/1440 inch, so 1440 twips is one inch, which is 96 pixels at 96 dpi.
constexpr int kTwipsPerInch = 1440;
constexpr int kPromptWidth = 460;  // pixels at 96 dpi
// Thrown by AskText once a run window was closed by hand, both before a prompt opens and after it
// wakes.
constexpr const char* kClosedByUser = "PENCERE KAPATILDI; CALISMA KULLANICI TARAFINDAN DURDURULDU";
constexpr wchar_t kWindowClass[] = L"TarvelondaDrawing";
constexpr wchar_t kPromptClass[] = L"TarvelondaPrompt";
// Ids for the popup menu and WM_COMMAND; kCopy and kPrint follow as 102 and 103.
enum Command { kSave = 101, kCopy, kPrint };

// The system's dots per inch for a window, or for the screen.
double Dpi(HWND hwnd) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  // Looked up once at run time, so the program still runs where user32 lacks GetDpiForWindow;
  // there the pointer is null and the screen's DPI is used instead.
  static const auto forWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (hwnd && forWindow) return forWindow(hwnd);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  // A zero or failed answer falls back to 96, the DPI at which every scale in this file is 1.
  return dpi > 0 ? dpi : 96;
}

int TwipsToPixels(int twips) {
  // Always converts at the screen's DPI, not a window's: 1440 twips at 120 dpi gives 120 pixels,
  // and 252 twips at 96 dpi gives 16.8, rounded to 17.
  return static_cast<int>(std::lround(twips * Dpi(nullptr) / kTwipsPerInch));
}

// Always fully opaque (alpha 255); each channel is taken as a byte.
Gdiplus::Color GdiColour(Rgb c) {
  return Gdiplus::Color(255, static_cast<BYTE>(c.red), static_cast<BYTE>(c.green),
                        static_cast<BYTE>(c.blue));
}

// The canvas on a GDI+ surface: a window, a bitmap, a printer page.
class GdiplusCanvas : public Canvas {
 public:
  // Borrows the Graphics, which must outlive this canvas. Setting the page unit to pixels makes
  // every Box coordinate a device pixel, on a window, a bitmap or a printer alike.
  explicit GdiplusCanvas(Gdiplus::Graphics& g) : g_(g) {
    g_.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g_.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    g_.SetPageUnit(Gdiplus::UnitPixel);
  }
  void Fill(const Box& b, Rgb colour) override {
    Gdiplus::SolidBrush brush(GdiColour(colour));
    g_.FillRectangle(&brush,
                     Gdiplus::RectF(Real(b.left), Real(b.top), Real(b.width), Real(b.height)));
  }
  void Line(double x1, double y1, double x2, double y2, Rgb colour, double width) override {
    Gdiplus::Pen pen(GdiColour(colour), Real(width));
    pen.SetStartCap(Gdiplus::LineCapRound);
    pen.SetEndCap(Gdiplus::LineCapRound);
    g_.DrawLine(&pen, Gdiplus::PointF(Real(x1), Real(y1)), Gdiplus::PointF(Real(x2), Real(y2)));
  }
  // baseline is the y of the text's baseline, while DrawString places the top of the line box, so
  // the ascent is subtracted. GenericTypographic leaves out GDI+'s usual padding, so drawn
  // positions agree with TextWidth.
  void Text(double x, double baseline, const std::string& utf8, const TextFace& face,
            Rgb colour) override {
    Font font(g_, face);
    Gdiplus::SolidBrush brush(GdiColour(colour));
    const std::wstring text = Wide(utf8);
    g_.DrawString(text.c_str(), static_cast<INT>(text.size()), &font.font,
                  Gdiplus::PointF(Real(x), Real(baseline - font.ascent)),
                  Gdiplus::StringFormat::GenericTypographic(), &brush);
  }
  TextMeasures Measures(const TextFace& face) override {
    Font font(g_, face);
    return {font.ascent, font.descent, font.lineSpacing};
  }
  // Measures with the same typographic format as Text. Trailing spaces would otherwise be left
  // out, making "a " as wide as "a" and misplacing anything laid out after it.
  double TextWidth(const std::string& utf8, const TextFace& face) override {
    Font font(g_, face);
    const std::wstring text = Wide(utf8);
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    format.SetFormatFlags(format.GetFormatFlags() |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    Gdiplus::RectF box;
    g_.MeasureString(text.c_str(), static_cast<INT>(text.size()), &font.font, Gdiplus::PointF(0, 0),
                     &format, &box);
    return box.Width;
  }
  // Replaces any earlier clip rather than narrowing it; Unclip removes it entirely.
  void Clip(const Box& b) override {
    g_.SetClip(Gdiplus::RectF(Real(b.left), Real(b.top), Real(b.width), Real(b.height)));
  }
  void Unclip() override { g_.ResetClip(); }

 private:
  static Gdiplus::REAL Real(double v) { return static_cast<Gdiplus::REAL>(v); }

  // A face at its size on this surface, with its measures in pixels.
  struct Font {
    // If the font or its family fails to load, the constructor returns early and all three
    // measures stay zero.
    Font(Gdiplus::Graphics& g, const TextFace& face)
        : font(&Family(face.family), static_cast<Gdiplus::REAL>(face.points),
               face.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular, Gdiplus::UnitPoint) {
      Gdiplus::FontFamily used;
      if (font.GetLastStatus() != Gdiplus::Ok || font.GetFamily(&used) != Gdiplus::Ok) return;
      // The design units scaled to the em in pixels at this surface's
      // resolution (font.GetHeight does not follow a bitmap's resolution
      // everywhere).
      const double em = used.GetEmHeight(Gdiplus::FontStyleRegular);
      if (em <= 0) return;
      // Pixels per design unit. For 9 points on a 96 dpi surface with a 2048-unit em: 9 * 96 / 72
      // = 12 pixels per em, so 12 / 2048 per unit, which then scales each design-unit measure
      // below.
      const double pixels = face.points * g.GetDpiY() / 72.0 / em;
      ascent = pixels * used.GetCellAscent(Gdiplus::FontStyleRegular);
      descent = pixels * used.GetCellDescent(Gdiplus::FontStyleRegular);
      lineSpacing = pixels * used.GetLineSpacing(Gdiplus::FontStyleRegular);
    }
    Gdiplus::Font font;
    double ascent = 0, descent = 0, lineSpacing = 0;
  };

  // The named family, or the first of the usual faces this system has
  // (not every Windows, nor Wine, has every face), or any face it has.
  static const Gdiplus::FontFamily& Family(const std::string& name) {
    // Kept for the program's life and keyed by the requested name, so each name is resolved once;
    // operator[] inserts an empty entry that the search below fills.
    static std::map<std::string, std::unique_ptr<Gdiplus::FontFamily>> known;
    auto& found = known[name];
    if (found) return *found;
    std::vector<std::wstring> candidates = {L"Segoe UI", L"Tahoma", L"Arial", L"Liberation Sans",
                                            L"DejaVu Sans"};
    // A requested name is tried before the fixed list of common faces; an empty name goes straight
    // to that list.
    if (!name.empty()) candidates.insert(candidates.begin(), Wide(name));
    for (const std::wstring& candidate : candidates) {
      auto family = std::make_unique<Gdiplus::FontFamily>(candidate.c_str());
      if (family->GetLastStatus() == Gdiplus::Ok && family->IsAvailable()) {
        found = std::move(family);
        return *found;
      }
    }
    // None of the candidates is available: take the first installed family, or a
    // default-constructed FontFamily when the system reports none.
    Gdiplus::InstalledFontCollection installed;
    std::vector<Gdiplus::FontFamily> families(
        static_cast<size_t>(std::max<INT>(0, installed.GetFamilyCount())));
    INT count = 0;
    installed.GetFamilies(static_cast<INT>(families.size()), families.data(), &count);
    // The cache entry owns the clone, so the reference returned stays valid after families is
    // destroyed.
    found.reset(count > 0 ? families[0].Clone() : new Gdiplus::FontFamily());
    return *found;
  }

  Gdiplus::Graphics& g_;
};

// The page painted on a bitmap at twice the screen's size.
std::unique_ptr<Gdiplus::Bitmap> PageBitmap(const Page& page) {
  // At scale 2 the bitmap has twice the pixels each way, and its resolution is raised to 192 dpi,
  // so Font, which sizes by GetDpiY, draws text at the same size relative to the page.
  const double scale = 2;
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(kPicturePageWidth * scale),
                                                  static_cast<INT>(kPicturePageHeight * scale),
                                                  PixelFormat32bppRGB);
  bitmap->SetResolution(static_cast<Gdiplus::REAL>(96 * scale),
                        static_cast<Gdiplus::REAL>(96 * scale));
  Gdiplus::Graphics g(bitmap.get());
  GdiplusCanvas canvas(g);
  // The whole bitmap is the page's box, passed with the same scale so lines and text grow with it.
  page.paint(canvas, {0, 0, kPicturePageWidth * scale, kPicturePageHeight * scale}, scale);
  return bitmap;
}

// Fills clsid with the PNG encoder's class id; false when GDI+ lists no encoders or none of them
// has the image/png MIME type.
bool PngEncoder(CLSID& clsid) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  if (size == 0) return false;
  // GDI+ writes the records together with the strings they point to into one block of the size it
  // asked for, hence a byte buffer read as an array of records.
  std::vector<BYTE> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, encoders);
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(encoders[i].MimeType) == L"image/png") {
      clsid = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

// Encodes the bitmap as PNG into a memory stream and copies the bytes out; an empty result means
// some step failed, which SavePageFile reports.
std::string PngBytes(Gdiplus::Bitmap& bitmap) {
  CLSID png;
  IStream* stream = nullptr;
  // TRUE hands the stream's memory to the stream, which frees it on Release at the end.
  if (!PngEncoder(png) || CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return {};
  std::string bytes;
  if (bitmap.Save(stream, &png, nullptr) == Gdiplus::Ok) {
    HGLOBAL memory = nullptr;
    GetHGlobalFromStream(stream, &memory);
    STATSTG stat{};
    // Stat gives the encoded length, which is what is copied; the underlying memory block may be
    // larger than the data written.
    stream->Stat(&stat, STATFLAG_NONAME);
    const auto* data = static_cast<const char*>(GlobalLock(memory));
    bytes.assign(data, static_cast<size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
  }
  stream->Release();
  return bytes;
}

// Messages go through DisplayText before widening, as every text shown in this file does.
void Complain(HWND owner, const std::string& message) {
  MessageBoxW(owner, Wide(DisplayText(message)).c_str(), L"TARVELONDA", MB_ICONWARNING | MB_OK);
}

// The page on the clipboard as a bitmap, with `text` (tab-separated, for
// spreadsheets) beside it when there is some.
void CopyPage(HWND owner, const Page& page, const std::string& text) {
  // The bitmap from PageBitmap is destroyed at the end of the statement; the HBITMAP made from it
  // is separate, with transparent pixels filled white.
  HBITMAP handle = nullptr;
  if (PageBitmap(page)->GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &handle) != Gdiplus::Ok) {
    return;
  }
  // If the clipboard cannot be opened, the bitmap is deleted here, since nothing else owns it yet.
  if (!OpenClipboard(owner)) {
    DeleteObject(handle);
    return;
  }
  // After EmptyClipboard this window owns the clipboard. A successful SetClipboardData hands the
  // handle to the system, so the bitmap is deleted only when that call fails.
  EmptyClipboard();
  if (!SetClipboardData(CF_BITMAP, handle)) DeleteObject(handle);
  if (!text.empty()) {
    const std::wstring wide = Wide(text);
    // Room for the terminating null, which CF_UNICODETEXT expects and the copy below includes.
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
void PrintPage(HWND owner, const Page& page, const std::wstring& docName) {
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
  // A DEVMODE with only its orientation field set makes the dialog start in landscape. The dialog
  // may replace the handle, so what is freed at the end is whatever dialog.hDevMode holds then.
  HGLOBAL mode = GlobalAlloc(GHND, sizeof(DEVMODEW));
  if (auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode))) {
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmFields = DM_ORIENTATION;
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(mode);
  }
  dialog.hDevMode = mode;
  // Cancelling returns false with no DC, and nothing is printed or freed beyond the two handles.
  if (PrintDlgW(&dialog) && dialog.hDC) {
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = docName.empty() ? L"tarvelonda" : docName.c_str();
    if (StartDocW(dialog.hDC, &doc) > 0 && StartPage(dialog.hDC) > 0) {
      {
        Gdiplus::Graphics g(dialog.hDC);
        GdiplusCanvas canvas(g);
        // HORZRES and VERTRES give the printable area in device pixels, and the scale is the
        // printer's DPI over 96, so a 600 dpi printer draws at 6.25.
        const double width = GetDeviceCaps(dialog.hDC, HORZRES);
        const double height = GetDeviceCaps(dialog.hDC, VERTRES);
        page.paint(canvas, {0, 0, width, height}, GetDeviceCaps(dialog.hDC, LOGPIXELSX) / 96.0);
      }
      EndPage(dialog.hDC);
      EndDoc(dialog.hDC);
    } else {
      Complain(owner, "YAZICIYA GONDERILEMEDI");
    }
    DeleteDC(dialog.hDC);
  }
  // Both handles belong to the caller once the dialog returns, whether or not the user printed.
  if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
}

// The system's save dialog, proposing `proposed` (its folder, if any, and
// its name); empty when cancelled.
std::filesystem::path AskSavePath(HWND owner, const wchar_t* title, const wchar_t* filter,
                                  const wchar_t* extension, const std::filesystem::path& proposed) {
  // Four times MAX_PATH so long paths fit; the dialog writes the chosen path back into this
  // buffer.
  wchar_t file[MAX_PATH * 4] = L"";
  // The proposed file name seeds the field, truncated to fit and null-terminated by the zeroed
  // buffer; its folder, if any, becomes the starting directory.
  wcsncpy(file, proposed.filename().native().c_str(), MAX_PATH * 4 - 1);
  const std::wstring folder = proposed.parent_path().native();
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter;
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH * 4;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // lpstrDefExt adds this extension when the user types a name without one; null leaves names as
  // typed.
  dialog.lpstrDefExt = extension;
  dialog.lpstrTitle = title;
  // The dialog itself asks before overwriting and refuses folders that do not exist.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  if (!GetSaveFileNameW(&dialog)) return {};
  return std::filesystem::path(file);
}

// The save dialog for a picture, PNG or SVG; empty when cancelled.
std::filesystem::path ChoosePictureFile(HWND owner, const std::filesystem::path& proposed) {
  // The filter is pairs of label and pattern, each null-terminated, ending with an extra null
  // supplied here by the literal's own terminator.
  return AskSavePath(owner, L"RESMI KAYDET",
                     L"PNG RESMI (*.png)\0*.png\0SVG CIZIMI (*.svg)\0*.svg\0", L"png", proposed);
}

}  // namespace

// Both conversions go through the path helpers, so text converts between UTF-8 and wide exactly as
// paths do.
std::wstring Wide(const std::string& utf8) { return PathFromUtf8(utf8).native(); }

std::string Utf8Text(const std::wstring& wide) { return PathUtf8(std::filesystem::path(wide)); }

// The startup runs once per process, on the first call; later calls return its cached result.
bool StartGdiplus() {
  static ULONG_PTR token = 0;
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

namespace {

// Writes the page as PNG (painted with GDI+) or SVG, by the extension.
void SavePageFile(const Page& page, const std::filesystem::path& path) {
  // The format is chosen by the extension through PictureFormatFor; SVG needs no GDI+, PNG does.
  const PictureFormat* format = PictureFormatFor(PathUtf8(path.extension()));
  const std::string name = PathUtf8(path);
  if (format && std::string(format->name) == "svg") {
    WriteWholeFile(path, page.svg(), "RESIM");
    return;
  }
  // An unknown extension, or a known format other than png or svg, is an Error naming the file.
  if (!format || std::string(format->name) != "png") {
    throw Error("RESIM '" + name + "' YAZILAMADI: UZANTI .png YA DA .svg OLMALI");
  }
  // Started here too, so a picture can be saved when no window has been opened.
  StartGdiplus();
  const std::string bytes = PngBytes(*PageBitmap(page));
  // Empty bytes mean PngBytes failed, and nothing is written.
  if (bytes.empty()) throw Error("RESIM '" + name + "' CIZILEMEDI");
  WriteWholeFile(path, bytes, "RESIM");
}

}  // namespace

void SavePictureFile(const Drawing& drawing, const PictureText& text,
                     const std::filesystem::path& path) {
  SavePageFile(PicturePage(drawing, text), path);
}

void SaveComparisonFile(const std::vector<Condition>& conditions,
                        const std::filesystem::path& path) {
  SavePageFile(ComparisonPage(conditions), path);
}

namespace {

// A top-level window painted through a canvas at its own DPI, without
// flicker, with the picture commands on the right mouse button and on
// Ctrl+S, Ctrl+C and Ctrl+P. The windows of the run and the comparison's
// window are made from it.
class PaintedWindow {
 public:
  // Destroys the window only if it still exists, since the system may already have destroyed it.
  virtual ~PaintedWindow() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  HWND hwnd() const { return hwnd_; }
  // Invalidates without erasing: the repaint comes with the next WM_PAINT, so several changes in a
  // row cost one paint.
  void Changed() { InvalidateRect(hwnd_, nullptr, FALSE); }

 protected:
  // Called from the constructor of the window that derives from this one.
  void Create(const std::wstring& caption, int left, int top, int width, int height) {
    // The class is registered once per process; Proc finds each window's object through the
    // window's user data.
    static const bool registered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = &PaintedWindow::Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
      wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
      wc.lpszClassName = kWindowClass;
      return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    // this goes in as the creation parameter, which Proc stores on WM_NCCREATE; derived
    // constructors call this once their own members are set.
    hwnd_ = CreateWindowExW(0, kWindowClass, caption.c_str(), WS_OVERLAPPEDWINDOW, left, top, width,
                            height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  }
  // The window's DPI over 96, so 144 dpi gives 1.5.
  double Scale() const { return Dpi(hwnd_) / 96.0; }

  virtual void Paint(Gdiplus::Graphics& g, int width, int height) = 0;
  virtual void PointerAt(int, int) {}
  virtual void PointerLeft() {}
  // kSave, kCopy or kPrint.
  virtual void Command(int command) = 0;
  virtual bool HasPicture() const { return true; }
  virtual const wchar_t* CopyLabel() const { return L"RESMI KOPYALA\tCtrl+C"; }
  // True when the window takes care of its closing itself.
  virtual bool Closing() { return false; }

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    // WM_NCCREATE is the first message that carries the creation parameter, so the object pointer
    // is stored before any handler below can run.
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(
          hwnd, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    }
    auto* self = reinterpret_cast<PaintedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE's pointer is stored, or after WM_NCDESTROY clears it, get
    // default handling only.
    if (!self) return DefWindowProcW(hwnd, message, w, l);
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        self->PaintBuffered(dc);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_ERASEBKGND:
        // Reports the background as erased; PaintBuffered covers the whole client area, so an
        // erase would only flicker.
        return 1;
      case WM_SIZE:
        // Layouts depend on the client size, so the whole window is repainted at its new size.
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
        // TrackMouseEvent sends WM_MOUSELEAVE only once per request, so it is asked again on every
        // move.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
        // Cast through short so positions left of or above the client area come out negative
        // rather than large.
        self->PointerAt(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        return 0;
      }
      case WM_MOUSELEAVE:
        self->PointerLeft();
        return 0;
      case WM_CONTEXTMENU:
        // Screen coordinates, or -1 and -1 when the menu was opened from the keyboard, which Menu
        // handles.
        self->Menu(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        return 0;
      case WM_KEYDOWN:
        // GetKeyState is negative while Ctrl is down. A window with no picture ignores the
        // shortcuts, as its menu greys the same commands.
        if (GetKeyState(VK_CONTROL) < 0 && self->HasPicture() &&
            (w == 'S' || w == 'C' || w == 'P')) {
          self->Command(w == 'S' ? kSave : w == 'C' ? kCopy : kPrint);
        }
        return 0;
      case WM_COMMAND:
        // Menu choices arrive here with their id in the low word.
        self->Command(LOWORD(w));
        return 0;
      case WM_CLOSE:
        // When Closing returns true the close is swallowed, so DefWindowProc does not destroy the
        // window.
        if (self->Closing()) return 0;
        break;
      case WM_NCDESTROY:
        // Clears the pointer so that any later message cannot reach an object whose window is
        // gone.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
      default:
        break;
    }
    return DefWindowProcW(hwnd, message, w, l);
  }

  // Paints into an off-screen bitmap of the client size, then copies it with one BitBlt, so the
  // window never shows a half-drawn frame.
  void PaintBuffered(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    // At least one pixel each way, since a minimised window has an empty client area.
    const int width = std::max<LONG>(1, client.right), height = std::max<LONG>(1, client.bottom);
    HDC memory = CreateCompatibleDC(dc);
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

  // -1 and -1 mean the keyboard opened the menu, which is then placed 20 and 40 pixels in from the
  // window's top-left corner.
  void Menu(int x, int y) {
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
    // The chosen item comes back as WM_COMMAND to hwnd_, which Proc passes to Command.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, x, y, 0, hwnd_, nullptr);
    DestroyMenu(menu);
  }
};

// The comparison's window: the plot with its table, painted at the
// window's size, and the intensities of every condition under the pointer
// in a strip along the top.
class ComparisonWindow : public PaintedWindow {
 public:
  // Keeps a reference to conditions, so the vector must outlive the window; the dialect is copied.
  // The size is 1200 by 760 at 96 dpi, scaled by the screen's DPI.
  ComparisonWindow(const std::vector<Condition>& conditions, const CsvDialect& dialect)
      : conditions_(conditions), dialect_(dialect) {
    const double scale = Dpi(nullptr) / 96.0;
    Create(L"TARVELONDA - YUKLEME KOSULLARI KARSILASTIRMASI", CW_USEDEFAULT, CW_USEDEFAULT,
           static_cast<int>(1200 * scale), static_cast<int>(760 * scale));
  }
  // Its own message loop, running until the window is destroyed or WM_QUIT arrives; ShowComparison
  // returns only then.
  void Run() {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    MSG msg;
    while (IsWindow(hwnd_) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

 protected:
  const wchar_t* CopyLabel() const override { return L"RESMI VE TABLOYU KOPYALA\tCtrl+C"; }

  // The strip is one line plus 6 scaled pixels high and the page fills the rest. layout_ is
  // rebuilt at every paint, so PointerAt maps positions against the plot as last drawn.
  void Paint(Gdiplus::Graphics& g, int width, int height) override {
    GdiplusCanvas canvas(g);
    const double scale = Scale();
    const TextMeasures m = canvas.Measures({"", 9});
    const double strip = std::ceil(m.lineSpacing + 6 * scale);
    canvas.Fill({0, 0, double(width), strip}, {240, 240, 240});
    canvas.Text(6 * scale, 3 * scale + m.ascent, readout_, {"", 9}, {0, 0, 0});
    const Box page{0, strip, double(width), std::max(1.0, height - strip)};
    layout_ = LayOutComparison(canvas, conditions_, page, scale, true);
    PaintComparison(canvas, conditions_, page, scale, true);
  }

  // Maps the pointer's x linearly from the plot's pixels to its x range: with the plot's left at
  // 100, width 400 and range 0 to 10, a pointer at 300 gives 5. Outside the range the readout
  // stays empty.
  void PointerAt(int px, int) override {
    const CompareScale& s = layout_.scale;
    const double x = s.xLow + (px - layout_.plot.left) / layout_.plot.width * (s.xHigh - s.xLow);
    readout_.clear();
    if (layout_.plot.width > 0 && x >= s.xLow && x <= s.xHigh) {
      readout_ = DisplayText(CompareReadout(conditions_, x));
      // Newlines become spaces so the readout fits the single strip line.
      std::replace(readout_.begin(), readout_.end(), '\n', ' ');
    }
    Changed();
  }

  void PointerLeft() override {
    readout_.clear();
    Changed();
  }

  // Copy puts the page and the conditions' table, written in the dialect, on the clipboard
  // together.
  void Command(int command) override {
    if (command == kCopy) {
      CopyPage(hwnd_, ComparisonPage(conditions_),
               TableText(ConditionTable(conditions_), dialect_));
    } else if (command == kPrint) {
      PrintPage(hwnd_, ComparisonPage(conditions_), L"karsilastirma");
    } else if (command == kSave) {
      const std::filesystem::path chosen = ChoosePictureFile(hwnd_, "karsilastirma.png");
      if (chosen.empty()) return;
      try {
        // Each condition's file goes through RefuseOverwritingTask before anything is written; its
        // Error stops the save and is shown in a message box.
        for (const Condition& c : conditions_)
          RefuseOverwritingTask(chosen, PathFromUtf8(c.path), "RESIM");
        SaveComparisonFile(conditions_, chosen);
      } catch (const Error& e) {
        Complain(hwnd_, e.what());
      }
    }
  }

 private:
  const std::vector<Condition>& conditions_;
  const CsvDialect dialect_;
  ComparisonLayout layout_;
  std::string readout_;
};

}  // namespace

// Blocks in the window's own loop until the comparison window is closed.
void ShowComparison(const std::vector<Condition>& conditions, const CsvDialect& dialect) {
  StartGdiplus();
  ComparisonWindow window(conditions, dialect);
  window.Run();
}

// An empty path means the user cancelled.
std::filesystem::path ChooseTaskFile() {
  wchar_t file[MAX_PATH * 4] = L"";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = L"GOREV DOSYALARI (*.TSK)\0*.TSK;*.tsk\0TUM DOSYALAR (*.*)\0*.*\0";
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH * 4;
  dialog.lpstrTitle = L"GOREV DOSYASI AC";
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  if (!GetOpenFileNameW(&dialog)) return {};
  return std::filesystem::path(file);
}

// What a window's drawing shows, given by the run.
struct Win32Facts {
  // loads, x and y feed PointerReading; the point at the index it returns in x and y is where the
  // marker ring goes.
  std::vector<LoadItem> loads;
  std::vector<double> x, y;
  PictureText picture;
  // saveName is proposed by the save dialog and names a printed document; taskPath, when set, is
  // passed to RefuseOverwritingTask before a picture is saved.
  std::filesystem::path saveName, taskPath;
};

// A drawing window: repaints its record at its size, shows the values
// under the pointer in a strip at its top (where the prompts do not cover
// it), the run's notice under that, and has the picture commands.
class Win32Window : public PaintedWindow {
 public:
  // Position and size are in twips, turned into pixels at the screen's DPI; onClose runs each time
  // the user closes the window.
  Win32Window(const std::wstring& caption, int left, int top, int width, int height,
              std::function<void()> onClose)
      : onClose_(std::move(onClose)) {
    Create(caption, TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
           TwipsToPixels(height));
  }
  // Public: Win32Screens fills these and then calls Changed for a repaint.
  Drawing drawing;
  Win32Facts facts;
  // Lines under the readout: the run's summary and its findings.
  std::vector<std::pair<std::string, Rgb>> notice;

 protected:
  // An empty drawing greys the menu items and disables the shortcuts.
  bool HasPicture() const override { return !drawing.items().empty(); }

  void Command(int command) override {
    if (command == kSave) Save();
    if (command == kCopy) Copy();
    if (command == kPrint) Print();
  }

  bool Closing() override {
    // Closing a window by hand ends the run; the window only hides.
    ShowWindow(hwnd_, SW_HIDE);
    if (onClose_) onClose_();
    return true;
  }

  void PointerLeft() override {
    readout_.clear();
    marker_ = false;
    Changed();
  }

 private:
  // The notice's lines, wrapped to the window's width, with their colours.
  std::vector<std::pair<std::string, Rgb>> NoticeLines(Canvas& canvas, double width) const {
    // Each notice entry may wrap into several lines, every one of them keeping its entry's colour.
    std::vector<std::pair<std::string, Rgb>> lines;
    for (const auto& [text, colour] : notice) {
      // 12 scaled pixels narrower: 6 on each side, matching the x of 6 * scale where the text is
      // drawn.
      for (std::string& line : WrapText(canvas, text, {"", 9}, width - 12 * Scale())) {
        lines.emplace_back(std::move(line), colour);
      }
    }
    return lines;
  }

  // The strips along the top: the readout, and the notice under it.
  int StripHeight(Gdiplus::Graphics& g, double width) const {
    GdiplusCanvas canvas(g);
    const TextMeasures m = canvas.Measures({"", 9});
    const double lines = 1 + static_cast<double>(NoticeLines(canvas, width).size());
    // Readout line plus notice lines, plus 6 scaled pixels: two notice lines at 15 pixels spacing
    // and scale 1 give ceil(3 * 15 + 6) = 51.
    return static_cast<int>(std::ceil(lines * m.lineSpacing + 6 * Scale()));
  }

  // Works the strip height out through a screen DC, so pointer handling, which has no Graphics,
  // uses the same drawing area as Paint.
  Box DrawingArea() {
    RECT client;
    GetClientRect(hwnd_, &client);
    HDC dc = GetDC(hwnd_);
    int strip = 0;
    {
      Gdiplus::Graphics g(dc);
      strip = StripHeight(g, client.right);
    }
    ReleaseDC(hwnd_, dc);
    return {0, static_cast<double>(strip), static_cast<double>(client.right),
            static_cast<double>(std::max<LONG>(1, client.bottom - strip))};
  }

  // Order matters: strip background, white drawing area, the drawing, the marker ring, then the
  // readout and notice over the strip.
  void Paint(Gdiplus::Graphics& g, int width, int height) override {
    GdiplusCanvas canvas(g);
    const double scale = Scale();
    const int strip = StripHeight(g, width);
    canvas.Fill({0, 0, double(width), double(strip)}, {240, 240, 240});
    const Box area{0, double(strip), double(width), double(std::max(1, height - strip))};
    canvas.Fill(area, {255, 255, 255});
    PaintDrawing(canvas, drawing, area, scale);
    double px = 0, py = 0;
    // MapToBox returning false, for a point outside the drawing's scale, leaves no ring.
    if (marker_ && MapToBox(drawing.scale(), markerX_, markerY_, area, px, py)) {
      Gdiplus::Pen ring(Gdiplus::Color(255, 0, 0, 0), static_cast<Gdiplus::REAL>(1.5 * scale));
      const auto r = static_cast<Gdiplus::REAL>(5 * scale);
      g.DrawEllipse(&ring, static_cast<Gdiplus::REAL>(px) - r, static_cast<Gdiplus::REAL>(py) - r,
                    2 * r, 2 * r);
    }
    const TextMeasures m = canvas.Measures({"", 9});
    // The first baseline is 3 scaled pixels below the top; each notice line goes one lineSpacing
    // further down.
    double y = 3 * scale + m.ascent;
    canvas.Text(6 * scale, y, Utf8Text(readout_), {"", 9}, {0, 0, 0});
    for (const auto& [line, colour] : NoticeLines(canvas, width)) {
      y += m.lineSpacing;
      canvas.Text(6 * scale, y, line, {"", 9}, colour);
    }
  }

  // A pointer over the strip gives no reading. PointerReading sets j to the index into facts.x and
  // facts.y of the point it reports, or leaves it at -1.
  void PointerAt(int px, int py) override {
    const Box area = DrawingArea();
    readout_.clear();
    marker_ = false;
    int j = -1;
    if (py >= area.top) {
      std::string text = PointerReading(drawing.scale(), px - area.left, py - area.top, area.width,
                                        area.height, facts.x, facts.y, facts.loads, j);
      // One line in the strip, even for several loads.
      std::replace(text.begin(), text.end(), '\n', ' ');
      // Kept wide; Paint converts it back with Utf8Text.
      readout_ = Wide(DisplayText(text));
    }
    if (j >= 0) {
      marker_ = true;
      markerX_ = facts.x[j];
      markerY_ = facts.y[j];
    }
    Changed();
  }

  // Errors from RefuseOverwritingTask or from writing the file are shown in a message box, not
  // thrown.
  void Save() {
    const std::filesystem::path chosen = ChoosePictureFile(hwnd_, facts.saveName);
    if (chosen.empty()) return;
    try {
      if (!facts.taskPath.empty()) RefuseOverwritingTask(chosen, facts.taskPath, "RESIM");
      SavePictureFile(drawing, facts.picture, chosen);
    } catch (const Error& e) {
      Complain(hwnd_, e.what());
    }
  }

  // The picture alone, with no text beside it.
  void Copy() { CopyPage(hwnd_, PicturePage(drawing, facts.picture), ""); }

  void Print() {
    // The document name is the proposed file's stem, so run.png gives run; an empty stem makes
    // PrintPage use its default name.
    PrintPage(hwnd_, PicturePage(drawing, facts.picture), facts.saveName.stem().native());
  }

  std::function<void()> onClose_;
  std::wstring readout_;
  // marker_ is set only while the pointer is on a point of the curve; markerX_ and markerY_ are in
  // the drawing's data units, not pixels.
  bool marker_ = false;
  double markerX_ = 0, markerY_ = 0;
};

namespace {

// The prompt: the title's text inside (a window manager may shorten the
// title bar), the prompt, a field holding the suggested answer selected,
// and the two buttons. Enter confirms, Esc cancels.
struct PromptState {
  // done ends AskText's message loop; accepted tells the OK button from cancel or the close box.
  bool done = false;
  bool accepted = false;
  std::wstring answer;
  HWND field = nullptr;
  // The child that had the keyboard focus when the prompt was deactivated, restored when it is
  // active again.
  HWND focus = nullptr;
};

LRESULT CALLBACK PromptProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      // Both buttons copy the field's text; after cancel AskText discards it. IsDialogMessageW
      // turns Enter into IDOK for the default button and Esc into IDCANCEL.
      if (state && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        state->accepted = LOWORD(w) == IDOK;
        const int length = GetWindowTextLengthW(state->field);
        // Room for the terminator GetWindowTextW writes, then cut back to the text's length.
        state->answer.assign(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(state->field, state->answer.data(), length + 1);
        state->answer.resize(static_cast<size_t>(length));
        state->done = true;
        return 0;
      }
      break;
    case WM_CLOSE:
      // The close box ends the prompt like cancel, with accepted left false; returning 0 keeps the
      // window, which AskText destroys itself.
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
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, w, l);
}

HFONT MessageFont() {
  // Created once and kept for the program's life; every control of every prompt shares it.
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
  // With DT_CALCRECT nothing is drawn: r keeps its width and its bottom grows to fit the wrapped
  // text.
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return r.bottom;
}

HWND Control(HWND parent, const wchar_t* kind, const std::wstring& text, DWORD style, int id, int x,
             int y, int w, int h) {
  // Edit fields get the sunken edge. For a child window the menu slot holds its control id, which
  // WM_COMMAND reports.
  HWND c = CreateWindowExW(kind == std::wstring(L"EDIT") ? WS_EX_CLIENTEDGE : 0, kind, text.c_str(),
                           WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(MessageFont()), TRUE);
  return c;
}

}  // namespace

Win32Screens::Win32Screens() {
  StartGdiplus();
  // The prompt's class is registered once per process, whatever number of Win32Screens is made.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PromptProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The button-face colour, so the prompt looks like a dialog.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kPromptClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

Win32Screens::~Win32Screens() = default;

Win32Window& Win32Screens::Get(Window w) {
  // Shared by both windows: it marks the run as ended and closes an open prompt, so AskText wakes
  // up and throws.
  auto closed = [this] {
    closedByUser_ = true;
    // Posted rather than sent, so the prompt closes from AskText's loop after this handler
    // returns.
    if (openPrompt_) PostMessageW(openPrompt_, WM_CLOSE, 0, 0);
  };
  // Any other Window value gets the second window. Each window is made on first request and lives
  // as long as this object.
  if (w == Window::Form1_Tarvelonda) {
    if (!form1_) form1_ = std::make_unique<Win32Window>(L"Form1", 252, 696, 10956, 7620, closed);
    return *form1_;
  }
  if (!form2_) {
    form2_ = std::make_unique<Win32Window>(L"Grafik \u00C7izim", 240, 1932, 12012, 7824, closed);
  }
  return *form2_;
}

Drawing& Win32Screens::DrawingOf(Window w) { return Get(w).drawing; }

void Win32Screens::Changed(Window w) { Get(w).Changed(); }

void Win32Screens::Show(Window w) {
  HWND hwnd = Get(w).hwnd();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Raised to the top without moving or resizing; lastShown_ becomes the owner of later prompts
  // and messages.
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  UpdateWindow(hwnd);
  lastShown_ = hwnd;
}

void Win32Screens::Clear(Window w) {
  Win32Facts& facts = Get(w).facts;
  facts.x.clear();
  facts.y.clear();
  facts.loads.clear();
  // Only the facts are cleared here; DrawingScreens::Clear handles the rest.
  DrawingScreens::Clear(w);
}

void Win32Screens::SetCaption(Window w, const std::string& text) {
  SetWindowTextW(Get(w).hwnd(), Wide(DisplayText(text)).c_str());
}

std::string Win32Screens::AskText(const std::string& prompt, const std::string& title,
                                  const std::string& defaultText, int left, int top) {
  // Once a window was closed by hand no more prompts open: the run ends.
  if (closedByUser_) throw Error(kClosedByUser);
  const std::wstring wideTitle = Wide(DisplayText(title));
  const double scale = Dpi(nullptr) / 96.0;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int margin = static_cast<int>(10 * scale);
  const int outerLimit = work.right - work.left;
  // kPromptWidth scaled, kept between 200 and the work area's width less 16.
  const int width = std::clamp(static_cast<int>(kPromptWidth * scale), 200, outerLimit - 16);
  // At scale 1: width 460 and margin 10 give an inner width of 460 - 20 - 16 = 424.
  const int inner = width - 2 * margin - 16;
  // An empty title, or one of only spaces, is not repeated inside.
  const bool showTitle = wideTitle.find_first_not_of(L' ') != std::wstring::npos;
  // The title's height inside is capped at 120 pixels.
  const int titleHeight = showTitle ? std::min(TextHeight(wideTitle, inner), 6 * 20) : 0;
  const std::wstring widePrompt = Wide(DisplayText(prompt));
  const int promptHeight = TextHeight(widePrompt, inner);
  const int row = static_cast<int>(24 * scale), button = static_cast<int>(80 * scale);

  PromptState state;
  // Created 100 pixels high and resized once the controls' total height is known; the owner is the
  // last shown window, or none before any.
  HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kPromptClass,
                                wideTitle.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, width,
                                100, lastShown_, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The state is attached only after creation, so messages during CreateWindowExW find it null,
  // which PromptProc checks for.
  SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  int y = margin;
  if (showTitle) {
    Control(dialog, L"STATIC", wideTitle, SS_LEFT | SS_EDITCONTROL | SS_NOPREFIX, 10, margin, y,
            inner, titleHeight);
    y += titleHeight + margin / 2;
  }
  Control(dialog, L"STATIC", widePrompt, SS_LEFT | SS_NOPREFIX, 11, margin, y, inner, promptHeight);
  y += promptHeight + margin / 2;
  state.field = Control(dialog, L"EDIT", Wide(DisplayText(defaultText)),
                        WS_TABSTOP | ES_AUTOHSCROLL, 12, margin, y, inner, row);
  y += row + margin;
  // The buttons sit right-aligned: OK ends half a margin to the left of Cancel.
  Control(dialog, L"BUTTON", L"Tamam", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
          margin + inner - 2 * button - margin / 2, y, button, row);
  Control(dialog, L"BUTTON", L"Vazgec", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL,
          margin + inner - button, y, button, row);
  y += row + margin;
  // Placed from the screen's upper left corner, kept on the screen.
  RECT frame{0, 0, width, y};
  // Grows the client rectangle to the outer size with caption and frame; only the height is taken
  // from it, the width stays as computed.
  AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE,
                     WS_EX_DLGMODALFRAME | WS_EX_TOPMOST);
  const int outerWidth = width, outerHeight = frame.bottom - frame.top;
  // Clamped so the prompt lies inside the work area; when it is bigger than the area, the max
  // keeps its corner at the area's top-left.
  const int x = std::clamp(TwipsToPixels(left), static_cast<int>(work.left),
                           std::max<int>(work.left, work.right - outerWidth));
  const int yTop = std::clamp(TwipsToPixels(top), static_cast<int>(work.top),
                              std::max<int>(work.top, work.bottom - outerHeight));
  SetWindowPos(dialog, HWND_TOPMOST, x, yTop, outerWidth, outerHeight, SWP_SHOWWINDOW);
  // Selects the whole suggestion, so typing replaces it.
  SendMessageW(state.field, EM_SETSEL, 0, -1);
  SetForegroundWindow(dialog);
  SetFocus(state.field);

  // The run waits here; the windows meanwhile take the pointer and their
  // commands.
  openPrompt_ = dialog;
  MSG msg;
  // IsDialogMessageW gives Tab, Enter and Esc their dialog meaning; other messages dispatch
  // normally, so the drawing windows still paint and answer commands. WM_QUIT also ends the wait.
  while (!state.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  openPrompt_ = nullptr;
  DestroyWindow(dialog);
  // A window closed during the wait ends the run here instead of returning an answer.
  if (closedByUser_) throw Error(kClosedByUser);
  // Cancel or the close box gives an empty string.
  return state.accepted ? Utf8Text(state.answer) : "";
}

void Win32Screens::ReportError(const std::string& message) {
  // After a window was closed by hand, errors are no longer shown.
  if (closedByUser_) return;
  // The message is owned by the last shown window only while that window is visible.
  MessageBoxW(lastShown_ && IsWindowVisible(lastShown_) ? lastShown_ : nullptr,
              Wide(DisplayText(message)).c_str(), L"TARVELONDA - HATA", MB_ICONERROR | MB_OK);
}

void Win32Screens::DescribeRun(const std::string& title, const std::string& taskPath,
                               const std::string& resultPath) {
  title_ = title;
  taskPath_ = taskPath;
  resultPath_ = resultPath;
  // Both windows get the task's path, so neither saves a picture over it.
  for (Window w : {Window::Form1_Tarvelonda, Window::Form2_GRAFIK}) {
    Get(w).facts.taskPath = PathFromUtf8(taskPath);
  }
}

void Win32Screens::DescribeLoads(const TaskData& task) {
  Win32Facts& facts = Get(Window::Form1_Tarvelonda).facts;
  facts.loads = task.loads;
  // Both save names come from the result path through BesideResult, this window's with the
  // "_girdi" suffix and the graph's with none.
  facts.picture = InputCheckPictureText(task, taskPath_);
  facts.saveName = BesideResult(PathFromUtf8(resultPath_), "_girdi", ".png");
}

void Win32Screens::DescribeCurve(const std::vector<double>& x, const std::vector<double>& y,
                                 const std::string& caption) {
  Win32Facts& facts = Get(Window::Form2_GRAFIK).facts;
  facts.x = x;
  facts.y = y;
  facts.picture = GraphPictureText(x, y, caption, title_, taskPath_);
  facts.saveName = BesideResult(PathFromUtf8(resultPath_), "", ".png");
}

namespace {

constexpr Rgb kPlain{0, 0, 0};
constexpr Rgb kWarning{192, 0, 0};

// Every finding line is shown in the warning red.
std::vector<std::pair<std::string, Rgb>> FindingLines(const std::vector<Finding>& findings) {
  std::vector<std::pair<std::string, Rgb>> lines;
  for (const std::string& line : NoticeLines(findings))
    lines.emplace_back(DisplayText(line), kWarning);
  return lines;
}

}  // namespace

void Win32Screens::DescribeFindings(const std::vector<Finding>& findings) {
  Win32Window& win = Get(Window::Form1_Tarvelonda);
  win.notice = FindingLines(findings);
  win.Changed();
}

void Win32Screens::DescribeResult(double total, double curveCentre, double loadsCentre,
                                  const std::vector<Finding>& findings) {
  Win32Window& win = Get(Window::Form2_GRAFIK);
  win.notice = FindingLines(findings);
  // The summary comes first in plain black, the findings after it.
  win.notice.insert(win.notice.begin(), {ResultSummary(total, curveCentre, loadsCentre), kPlain});
  win.Changed();
}

// Asked when the result file is refused: OK opens a save dialog proposing the refused name in the
// user's profile folder, and Cancel returns an empty path.
std::filesystem::path Win32Screens::ChooseResultFile(const std::filesystem::path& refused,
                                                     const std::string& reason) {
  const std::wstring text =
      Wide(DisplayText(reason) + "\n\nSONUC DOSYASI ICIN BASKA BIR YER SECIN.");
  if (MessageBoxW(lastShown_, text.c_str(), L"TARVELONDA", MB_ICONWARNING | MB_OKCANCEL) != IDOK) {
    return {};
  }
  wchar_t home[MAX_PATH * 2] = L"";
  // If USERPROFILE is unset, home stays empty and the proposal is just the file name, so the
  // dialog starts in its own folder.
  GetEnvironmentVariableW(L"USERPROFILE", home, MAX_PATH * 2);
  return AskSavePath(lastShown_, L"SONUC DOSYASINI KAYDET",
                     L"SONUC DOSYALARI (*.OUT)\0*.OUT\0TUM DOSYALAR (*.*)\0*.*\0", nullptr,
                     std::filesystem::path(home) / refused.filename());
}

}  // namespace tarvelonda
