#include "win32/win32_editor_preview.h"

#include <algorithm>
#include <exception>

#include "draw/canvas.h"
#include "screens/window_screens.h"

namespace tarvelonda {

namespace {

constexpr wchar_t kPreviewClass[] = L"TarvelondaEditorPreview";

void RegisterPreview(WNDPROC proc) {
  static const bool registered = RegisterWindowClass(
      kPreviewClass, proc, reinterpret_cast<LPCWSTR>(IDC_CROSS), ClassLook::kPainted, false);
  (void)registered;
}

// Why there is no curve, in red, word-wrapped in the middle of where the
// curve would be, in the frame's font.
void PaintNoCurve(HDC dc, const LiveResult& live, const Box& curve, const PreviewFrame& frame) {
  const std::wstring why = Wide(NoCurveText(live));
  const int margin = static_cast<int>(10 * frame.dpi / 96.0);
  HFONT font = frame.font.lfHeight ? CreateFontIndirectW(&frame.font) : nullptr;
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  RECT box{static_cast<int>(curve.left) + margin, 0,
           static_cast<int>(curve.left + curve.width) - margin, 0};
  DrawTextW(dc, why.c_str(), static_cast<int>(why.size()), &box,
            DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  const int textHeight = box.bottom;
  box.left = static_cast<int>(curve.left) + margin;
  box.right = static_cast<int>(curve.left + curve.width) - margin;
  box.top = static_cast<int>(curve.top + (curve.height - textHeight) / 2);
  box.bottom = box.top + textHeight;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(192, 0, 0));
  DrawTextW(dc, why.c_str(), static_cast<int>(why.size()), &box,
            DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  if (font) DeleteObject(font);
}

// The drawings on white, or why there is no curve where it would be, on a
// DC of the calling thread's own. The GDI+ objects live and die here: GDI+
// wants each used by one thread.
void PaintDrawings(HDC dc, const LiveResult* live, const PreviewFrame& frame) {
  const double scale = frame.dpi / 96.0;
  PreviewAreas areas;
  {
    Gdiplus::Graphics g(dc);
    const auto canvas = GatheringCanvasOn(g);
    canvas->Fill({0, 0, double(frame.width), double(frame.height)}, {255, 255, 255});
    areas = LayOutPreview(*canvas, frame.width, frame.height);
    if (!live) return;
    if (live->loadsDrawing) PaintDrawing(*canvas, *live->loadsDrawing, areas.loads, scale);
    if (live->curveDrawing) PaintDrawing(*canvas, *live->curveDrawing, areas.curve, scale);
  }
  if (!live->curveDrawing) PaintNoCurve(dc, *live, areas.curve, frame);
}

}  // namespace

PreviewPicture::PreviewPicture(const PreviewFrame& frame) : frame_(frame) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = frame.width;
  info.bmiHeader.biHeight = -frame.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

PreviewPicture::~PreviewPicture() {
  if (bitmap_) DeleteObject(bitmap_);
}

std::shared_ptr<const PreviewPicture> PaintPreview(const LiveResult* live,
                                                   const PreviewFrame& frame) {
  auto picture = std::make_shared<PreviewPicture>(frame);
  if (!picture->bitmap()) return picture;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture->bitmap());
  PaintDrawings(dc, live, frame);
  SelectObject(dc, old);
  DeleteDC(dc);
  // All drawn before another thread takes the bitmap.
  GdiFlush();
  return picture;
}

PaintedResult EvaluateAndPaint(const std::string& bytes, const PreviewFrame& frame) {
  std::shared_ptr<const LiveResult> live;
  try {
    live = std::make_shared<const LiveResult>(EvaluateForm(bytes, true));
  } catch (const std::exception& e) {
    LiveResult failed;
    failed.failure = e.what();
    live = std::make_shared<const LiveResult>(std::move(failed));
  }
  PaintedResult done{live, nullptr};
  try {
    done.painted = PaintPreview(live.get(), frame);
  } catch (const std::exception&) {
    // No memory for it now: the pane has it painted again when shown.
  }
  return done;
}

PreviewPane::PreviewPane(HWND parent) {
  RegisterPreview(&PreviewPane::Proc);
  hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, kPreviewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 100,
                          100, parent, nullptr, GetModuleHandleW(nullptr), this);
}

PreviewPane::~PreviewPane() {
  // The painter only posts to the window, which may be gone: it never
  // waits for this thread.
  if (painter_.joinable()) painter_.join();
}

PreviewFrame PreviewPane::Frame() const {
  RECT client;
  GetClientRect(hwnd_, &client);
  PreviewFrame frame;
  frame.width = std::max<int>(1, client.right);
  frame.height = std::max<int>(1, client.bottom);
  frame.dpi = Dpi(hwnd_);
  if (font_) GetObjectW(font_, sizeof frame.font, &frame.font);
  return frame;
}

void PreviewPane::Show(std::shared_ptr<const LiveResult> live,
                       std::shared_ptr<const PreviewPicture> painted) {
  if (live == live_ && (!painted || painted == painted_)) return;
  if (live != live_) readout_.clear();
  live_ = std::move(live);
  if (painted && painted->bitmap()) {
    painted_ = std::move(painted);
    paintedFor_ = live_;
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK PreviewPane::Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  auto* self = WindowObject<PreviewPane>(hwnd, message, l);
  if (!self) return DefWindowProcW(hwnd, message, w, l);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      self->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case kRepaintedMessage:
      self->Repainted();
      return 0;
    case WM_MOUSEMOVE: {
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
      TrackMouseEvent(&track);
      self->PointerAt(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
      return 0;
    }
    case WM_MOUSELEAVE:
      if (!self->readout_.empty()) {
        self->readout_.clear();
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, w, l);
}

void PreviewPane::PointerAt(int x, int y) {
  std::string readout = PreviewReadout(live_.get(), areas_, x, y);
  if (readout == readout_) return;
  readout_ = std::move(readout);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// One picture painted at a time: one asked for meanwhile is asked for
// again when it comes (Repainted shows the pane again, which finds its
// picture still stale).
void PreviewPane::Repaint(const PreviewFrame& frame) {
  if (painting_ || (tried_.first == live_ && tried_.second == frame)) return;
  tried_ = {live_, frame};
  if (painter_.joinable()) painter_.join();
  painting_ = true;
  painter_ = std::thread([this, live = live_, frame] {
    PaintedResult done{live, nullptr};
    try {
      done.painted = PaintPreview(live.get(), frame);
    } catch (const std::exception&) {
      // No memory for it: the pane stays as it is.
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      repainted_ = std::move(done);
    }
    PostMessageW(hwnd_, kRepaintedMessage, 0, 0);
  });
}

void PreviewPane::Repainted() {
  if (painter_.joinable()) painter_.join();
  painting_ = false;
  PaintedResult done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(done, repainted_);
  }
  // A picture of a result shown no longer is not kept.
  if (done.live == live_ && done.painted && done.painted->bitmap()) {
    painted_ = std::move(done.painted);
    paintedFor_ = live_;
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// The picture as it was painted or, while one for the pane's result and
// size is being painted, the last one scaled to the pane (white before
// the first).
void PreviewPane::ShowPicture(HDC dc, const PreviewFrame& frame) {
  const bool current = painted_ && paintedFor_ == live_ && painted_->frame() == frame;
  if (!current) Repaint(frame);
  if (!painted_) {
    PatBlt(dc, 0, 0, frame.width, frame.height, WHITENESS);
    return;
  }
  const PreviewFrame& was = painted_->frame();
  HDC picture = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(picture, painted_->bitmap());
  if (was.width == frame.width && was.height == frame.height) {
    BitBlt(dc, 0, 0, frame.width, frame.height, picture, 0, 0, SRCCOPY);
  } else {
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, frame.width, frame.height, picture, 0, 0, was.width, was.height, SRCCOPY);
  }
  SelectObject(picture, old);
  DeleteDC(picture);
}

// The picture, then the readout's strip over it (cheap), all on a frame
// of its own first, so that nothing flickers.
void PreviewPane::Paint(HDC dc) {
  const PreviewFrame frame = Frame();
  const int width = frame.width, height = frame.height;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP shown = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = SelectObject(memory, shown);
  ShowPicture(memory, frame);
  {
    Gdiplus::Graphics g(memory);
    const auto canvas = GdiplusCanvasOn(g);
    areas_ = LayOutPreview(*canvas, width, height);
    PaintStrip(*canvas, {readout_, {}}, width, 1);
    canvas->Line(0, areas_.curve.top, width, areas_.curve.top, {200, 200, 200}, 1);
  }
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(shown);
  DeleteDC(memory);
}

}  // namespace tarvelonda
