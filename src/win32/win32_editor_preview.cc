#include "win32/win32_editor_preview.h"

#include <algorithm>

#include "draw/canvas.h"
#include "screens/window_screens.h"

namespace tarvelonda {

namespace {

constexpr wchar_t kPreviewClass[] = L"TarvelondaEditorPreview";

void RegisterPreview(WNDPROC proc) {
  static const bool registered = [proc] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS));
    wc.lpszClassName = kPreviewClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

PreviewPane::PreviewPane(HWND parent) {
  RegisterPreview(&PreviewPane::Proc);
  hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, kPreviewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 100,
                          100, parent, nullptr, GetModuleHandleW(nullptr), this);
}

PreviewPane::~PreviewPane() {
  if (painted_) DeleteObject(painted_);
}

void PreviewPane::Show(std::shared_ptr<const LiveResult> live) {
  if (live == live_) return;
  live_ = std::move(live);
  paintedWidth_ = paintedHeight_ = 0;
  readout_.clear();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK PreviewPane::Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        hwnd, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
  }
  auto* self = reinterpret_cast<PreviewPane*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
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

// The drawings on white, or why there is no curve where it would be.
void PreviewPane::PaintDrawings(HDC dc, int width, int height) {
  const double scale = Dpi(hwnd_) / 96.0;
  {
    Gdiplus::Graphics g(dc);
    const auto canvas = GdiplusCanvasOn(g);
    canvas->Fill({0, 0, double(width), double(height)}, {255, 255, 255});
    areas_ = LayOutPreview(*canvas, width, height);
    if (!live_) return;
    if (live_->loadsDrawing) PaintDrawing(*canvas, *live_->loadsDrawing, areas_.loads, scale);
    if (live_->curveDrawing) PaintDrawing(*canvas, *live_->curveDrawing, areas_.curve, scale);
  }
  if (live_->curveDrawing) return;
  const std::wstring why = Wide(NoCurveText(*live_));
  const Box& curve = areas_.curve;
  const int margin = static_cast<int>(10 * scale);
  RECT box{static_cast<int>(curve.left) + margin, 0,
           static_cast<int>(curve.left + curve.width) - margin, 0};
  HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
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
}

void PreviewPane::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  const int width = std::max<LONG>(1, client.right), height = std::max<LONG>(1, client.bottom);
  HDC memory = CreateCompatibleDC(dc);
  if (!painted_ || paintedWidth_ != width || paintedHeight_ != height) {
    // Painted anew for another result or size only: the pointer's moves
    // show the same picture with another readout.
    if (painted_) DeleteObject(painted_);
    painted_ = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(memory, painted_);
    PaintDrawings(memory, width, height);
    SelectObject(memory, old);
    paintedWidth_ = width;
    paintedHeight_ = height;
  }
  HBITMAP frame = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ oldFrame = SelectObject(memory, frame);
  HDC drawings = CreateCompatibleDC(dc);
  HGDIOBJ oldDrawings = SelectObject(drawings, painted_);
  BitBlt(memory, 0, 0, width, height, drawings, 0, 0, SRCCOPY);
  SelectObject(drawings, oldDrawings);
  DeleteDC(drawings);
  {
    Gdiplus::Graphics g(memory);
    const auto canvas = GdiplusCanvasOn(g);
    PaintStrip(*canvas, {readout_, {}}, width, 1);
    canvas->Line(0, areas_.curve.top, width, areas_.curve.top, {200, 200, 200}, 1);
  }
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, oldFrame);
  DeleteObject(frame);
  DeleteDC(memory);
}

}  // namespace tarvelonda
