/*
 * Paints the program's pages with GDI+ and writes them to files. GdiplusCanvas passes each Canvas
 * call straight to a Graphics it borrows, and caches font families per thread. GatheringCanvas
 * holds runs of level and upright lines in one path and paints them when any other call comes or
 * when it is destroyed. PageBitmap paints a page onto a double-resolution bitmap, PngBytes encodes
 * it through an in-memory stream, and SavePageFile picks PNG or SVG by extension. StartGdiplus
 * must have run before any GDI+ object is made.
 */
#include "win32/win32_canvas.h"

#include <cmath>
#include <map>

#include "base/error.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "draw/picture_formats.h"

namespace tarvelonda {

namespace {

// Alpha is fixed at 255, so every colour painted is opaque.
Gdiplus::Color GdiColour(Rgb c) {
  return Gdiplus::Color(255, static_cast<BYTE>(c.red), static_cast<BYTE>(c.green),
                        static_cast<BYTE>(c.blue));
}

// The canvas on a GDI+ surface: a window, a bitmap, a printer page.
class GdiplusCanvas : public Canvas {
 public:
  // The canvas keeps only a reference, so the Graphics must outlive it. Pixel units make Box
  // values and line widths count in the surface's pixels.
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
    // Round caps reach half a width past each end, so two lines meeting at a corner close it
    // without a notch.
    Gdiplus::Pen pen(GdiColour(colour), Real(width));
    pen.SetStartCap(Gdiplus::LineCapRound);
    pen.SetEndCap(Gdiplus::LineCapRound);
    g_.DrawLine(&pen, Gdiplus::PointF(Real(x1), Real(y1)), Gdiplus::PointF(Real(x2), Real(y2)));
  }
  void Text(double x, double baseline, const std::string& utf8, const TextFace& face,
            Rgb colour) override {
    // A Font is built afresh on each call; only the family is cached.
    Font font(g_, face);
    Gdiplus::SolidBrush brush(GdiColour(colour));
    const std::wstring text = Wide(utf8);
    // DrawString places the top of the text cell, so the baseline is raised by the ascent: a
    // 20-pixel ascent at baseline 100 starts the text at 80. GenericTypographic leaves out the
    // padding the default format adds.
    g_.DrawString(text.c_str(), static_cast<INT>(text.size()), &font.font,
                  Gdiplus::PointF(Real(x), Real(baseline - font.ascent)),
                  Gdiplus::StringFormat::GenericTypographic(), &brush);
  }
  TextMeasures Measures(const TextFace& face) override {
    Font font(g_, face);
    return {font.ascent, font.descent, font.lineSpacing};
  }
  double TextWidth(const std::string& utf8, const TextFace& face) override {
    Font font(g_, face);
    const std::wstring text = Wide(utf8);
    // Trailing spaces are counted, so "a " measures wider than "a"; GenericTypographic alone would
    // leave them out.
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    format.SetFormatFlags(format.GetFormatFlags() |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    Gdiplus::RectF box;
    g_.MeasureString(text.c_str(), static_cast<INT>(text.size()), &font.font, Gdiplus::PointF(0, 0),
                     &format, &box);
    // The box is measured from 0,0, so its width is the text's advance.
    return box.Width;
  }
  void Clip(const Box& b) override {
    g_.SetClip(Gdiplus::RectF(Real(b.left), Real(b.top), Real(b.width), Real(b.height)));
  }
  void Unclip() override { g_.ResetClip(); }

 protected:
  static Gdiplus::REAL Real(double v) { return static_cast<Gdiplus::REAL>(v); }
  Gdiplus::Graphics& graphics() { return g_; }

 private:
  // A face at its size on this surface, with its measures in pixels.
  struct Font {
    // The size is given in UnitPoint, so the font's height in pixels follows the surface's DPI.
    Font(Gdiplus::Graphics& g, const TextFace& face)
        : font(&Family(face.family), static_cast<Gdiplus::REAL>(face.points),
               face.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular, Gdiplus::UnitPoint) {
      Gdiplus::FontFamily used;
      // If the font or its family fails, the measures stay at 0.
      if (font.GetLastStatus() != Gdiplus::Ok || font.GetFamily(&used) != Gdiplus::Ok) return;
      // The design units scaled to the em in pixels at this surface's
      // resolution (font.GetHeight does not follow a bitmap's resolution
      // everywhere).
      const double em = used.GetEmHeight(Gdiplus::FontStyleRegular);
      if (em <= 0) return;
      // Pixels per design unit: 10 points at 192 DPI is 26.67 pixels on the em, and with an em of
      // 2048 units that is about 0.013 pixels per unit.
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
  // Each thread keeps its own: the editor's preview is painted off the
  // interface thread, and GDI+ wants each object used by one thread.
  static const Gdiplus::FontFamily& Family(const std::string& name) {
    // Entries are never erased, so each returned reference lives as long as the thread. operator[]
    // adds an empty slot on the first look-up of a name, which the search below then fills.
    thread_local std::map<std::string, std::unique_ptr<Gdiplus::FontFamily>> known;
    auto& found = known[name];
    if (found) return *found;
    std::vector<std::wstring> candidates = {L"Segoe UI", L"Tahoma", L"Arial", L"Liberation Sans",
                                            L"DejaVu Sans"};
    // An empty name goes straight to the usual faces.
    if (!name.empty()) candidates.insert(candidates.begin(), Wide(name));
    for (const std::wstring& candidate : candidates) {
      auto family = std::make_unique<Gdiplus::FontFamily>(candidate.c_str());
      // A family counts only when it was made without error and IsAvailable confirms it.
      if (family->GetLastStatus() == Gdiplus::Ok && family->IsAvailable()) {
        found = std::move(family);
        return *found;
      }
    }
    Gdiplus::InstalledFontCollection installed;
    std::vector<Gdiplus::FontFamily> families(
        static_cast<size_t>(std::max<INT>(0, installed.GetFamilyCount())));
    INT count = 0;
    installed.GetFamilies(static_cast<INT>(families.size()), families.data(), &count);
    // Clone gives the cache its own copy, since families is destroyed on return. With no installed
    // family, a default-constructed FontFamily is kept so that a reference can still be returned.
    found.reset(count > 0 ? families[0].Clone() : new Gdiplus::FontFamily());
    return *found;
  }

  Gdiplus::Graphics& g_;
};

// A full-size task draws thousands of level and upright lines one after
// the other in one colour (three sides of a box for each load, a bar for
// each station), and GDI+ takes far longer for each call alone than for
// one call for them all. Such lines are gathered into one path, each its
// own figure with its round ends, and drawn with one pen as soon as
// anything else is painted: the order stays as drawn.
class GatheringCanvas : public GdiplusCanvas {
 public:
  using GdiplusCanvas::GdiplusCanvas;
  // Lines still gathered are painted when the canvas goes, so the last run reaches the surface in
  // the destructor.
  ~GatheringCanvas() override { Flush(); }
  void Fill(const Box& b, Rgb colour) override {
    Flush();
    GdiplusCanvas::Fill(b, colour);
  }
  void Line(double x1, double y1, double x2, double y2, Rgb colour, double width) override {
    // Slanted lines and points (both ends equal) are painted directly, after the gathered run, so
    // that whatever was drawn before them stays beneath.
    if ((x1 != x2 && y1 != y2) || (x1 == x2 && y1 == y2)) {
      Flush();
      GdiplusCanvas::Line(x1, y1, x2, y2, colour, width);
      return;
    }
    // A new colour or width ends the run, because one path is drawn with one pen: a width-2 line
    // after width-1 lines paints those width-1 lines first.
    if (gathered_ && (colour != colour_ || width != width_)) Flush();
    colour_ = colour;
    width_ = width;
    // StartFigure keeps each line its own open figure, so the pen caps both ends of every line
    // instead of joining them into one polyline.
    path_.StartFigure();
    path_.AddLine(Real(x1), Real(y1), Real(x2), Real(y2));
    gathered_ = true;
  }
  void Text(double x, double baseline, const std::string& utf8, const TextFace& face,
            Rgb colour) override {
    Flush();
    GdiplusCanvas::Text(x, baseline, utf8, face, colour);
  }
  void Clip(const Box& b) override {
    Flush();
    GdiplusCanvas::Clip(b);
  }
  void Unclip() override {
    Flush();
    GdiplusCanvas::Unclip();
  }

 private:
  // Uses the same pen as GdiplusCanvas::Line, so the run looks as it would painted one line at a
  // time.
  void Flush() {
    if (!gathered_) return;
    Gdiplus::Pen pen(GdiColour(colour_), Real(width_));
    pen.SetStartCap(Gdiplus::LineCapRound);
    pen.SetEndCap(Gdiplus::LineCapRound);
    graphics().DrawPath(&pen, &path_);
    // Empties the path for the next run.
    path_.Reset();
    gathered_ = false;
  }

  Gdiplus::GraphicsPath path_;
  // True while path_ holds lines not yet painted.
  bool gathered_ = false;
  // The pen colour of the run in path_; it is compared only while gathered_ is true.
  Rgb colour_;
  double width_ = 1;
};

// GDI+ returns the ImageCodecInfo array followed by the strings it points into, all in one block.
// That is why the buffer is sized in bytes and not by count.
bool PngEncoder(CLSID& clsid) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  if (size == 0) return false;
  std::vector<BYTE> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, encoders);
  for (UINT i = 0; i < count; ++i) {
    // The encoder is matched by MIME type.
    if (std::wstring(encoders[i].MimeType) == L"image/png") {
      clsid = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

// Returns empty bytes when there is no PNG encoder, no stream, or a failed save; SavePageFile
// turns empty bytes into an Error.
std::string PngBytes(Gdiplus::Bitmap& bitmap) {
  CLSID png;
  IStream* stream = nullptr;
  // TRUE makes the stream free its memory when released.
  if (!PngEncoder(png) || CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return {};
  std::string bytes;
  if (bitmap.Save(stream, &png, nullptr) == Gdiplus::Ok) {
    HGLOBAL memory = nullptr;
    GetHGlobalFromStream(stream, &memory);
    STATSTG stat{};
    // cbSize gives the bytes written, which can be fewer than the HGLOBAL's size.
    stream->Stat(&stat, STATFLAG_NONAME);
    const auto* data = static_cast<const char*>(GlobalLock(memory));
    bytes.assign(data, static_cast<size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
  }
  stream->Release();
  return bytes;
}

}  // namespace

// Both conversions go through filesystem::path, whose native string on Windows is UTF-16.
std::wstring Wide(const std::string& utf8) { return PathFromUtf8(utf8).native(); }

std::string Utf8Text(const std::wstring& wide) { return PathUtf8(std::filesystem::path(wide)); }

bool RegisterWindowClass(const wchar_t* name, WNDPROC proc, LPCWSTR cursor, ClassLook look,
                         bool programIcon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, cursor);
  // MAKEINTRESOURCEW(1) loads the program's own icon resource number 1.
  if (programIcon) wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  if (look == ClassLook::kDialogFace)
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

double Dpi(HWND hwnd) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  // GetDpiForWindow is looked up once at run time, so the program still runs where user32 lacks
  // it. Without it, or without a window, the screen's LOGPIXELSX is used, and 96 if that gives
  // nothing.
  static const auto forWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (hwnd && forWindow) return forWindow(hwnd);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

bool StartGdiplus() {
  static ULONG_PTR token = 0;
  // The static initialiser runs GdiplusStartup once; later calls return the first outcome.
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

std::unique_ptr<Canvas> GdiplusCanvasOn(Gdiplus::Graphics& g) {
  return std::make_unique<GdiplusCanvas>(g);
}

std::unique_ptr<Canvas> GatheringCanvasOn(Gdiplus::Graphics& g) {
  return std::make_unique<GatheringCanvas>(g);
}

std::unique_ptr<Gdiplus::Bitmap> PageBitmap(const Page& page) {
  // Scale 2 doubles both the pixel count and the resolution, so a page laid out for 96 DPI keeps
  // its layout, and its point-sized text, at 192 DPI.
  const double scale = 2;
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(kPicturePageWidth * scale),
                                                  static_cast<INT>(kPicturePageHeight * scale),
                                                  PixelFormat32bppRGB);
  bitmap->SetResolution(static_cast<Gdiplus::REAL>(96 * scale),
                        static_cast<Gdiplus::REAL>(96 * scale));
  Gdiplus::Graphics g(bitmap.get());
  GdiplusCanvas canvas(g);
  // The paint box is the whole bitmap in pixels.
  page.paint(canvas, {0, 0, kPicturePageWidth * scale, kPicturePageHeight * scale}, scale);
  return bitmap;
}

// Writes the page as PNG (painted with GDI+) or SVG, by the extension.
void SavePageFile(const Page& page, const std::filesystem::path& path) {
  const PictureFormat* format = PictureFormatFor(PathUtf8(path.extension()));
  const std::string name = PathUtf8(path);
  // SVG comes from the page itself and needs no GDI+.
  if (format && std::string(format->name) == "svg") {
    WriteWholeFile(path, page.svg(), "RESIM");
    return;
  }
  if (!format || std::string(format->name) != "png") {
    throw Error("RESIM '" + name + "' YAZILAMADI: UZANTI .png YA DA .svg OLMALI");
  }
  // GDI+ must be running before the bitmap below is made.
  StartGdiplus();
  // The bitmap is a temporary, destroyed at the end of this statement, after its bytes have been
  // copied.
  const std::string bytes = PngBytes(*PageBitmap(page));
  if (bytes.empty()) throw Error("RESIM '" + name + "' CIZILEMEDI");
  WriteWholeFile(path, bytes, "RESIM");
}

void SavePictureFile(const Drawing& drawing, const PictureText& text,
                     const std::filesystem::path& path) {
  SavePageFile(PicturePage(drawing, text), path);
}

void SaveComparisonFile(const std::vector<Condition>& conditions,
                        const std::filesystem::path& path) {
  SavePageFile(ComparisonPage(conditions), path);
}

}  // namespace tarvelonda
