/*
 * Adapts the window layer to Win32: Win32Screens is the WindowShell that its own WindowScreens
 * base calls back into, making one Win32Window per Window key and sending prompts, errors and file
 * choice to system dialogs. Each Win32Window paints the layer's strip and drawing and passes
 * pointer moves and page commands back to the layer. lastShown_, set by ShowWindow, owns later
 * prompts and boxes, and openPrompt_ lets CancelPrompt close a running prompt.
 */
#include "win32/win32_screens.h"

#include <algorithm>

#include "win32/win32_prompt.h"

namespace tarvelonda {

// A run's window: the layer's drawing at the window's size, under the
// strip (at the top, where the prompts do not cover it), with the picture
// commands.
class Win32Window : public PaintedWindow {
 public:
  // The window is created at once at the layer's pixel box, with the plan's caption.
  Win32Window(WindowScreens& screens, const WindowPlan& plan, const PixelBox& place)
      : screens_(screens), window_(plan.window) {
    Create(Wide(plan.caption), place.left, place.top, place.width, place.height);
  }

 protected:
  bool HasPicture() const override { return screens_.HasPicture(window_); }

  PageCommands Commands() override { return screens_.Commands(window_); }

  // Returning true keeps DefWindowProc from destroying the window, so the HWND and this object
  // survive the close.
  bool Closing() override {
    // Closing a window by hand ends the run; the window only hides.
    ShowWindow(hwnd_, SW_HIDE);
    screens_.ClosedByUser();
    return true;
  }

  void PointerAt(int px, int py) override { screens_.PointerAt(window_, px, py, DrawingArea()); }

  void PointerLeft() override { screens_.PointerLeft(window_); }

  void Paint(Gdiplus::Graphics& g, int width, int height) override {
    const auto canvas = GdiplusCanvasOn(g);
    const double scale = Scale();
    const double strip = PaintStrip(*canvas, screens_.strip(window_), width, scale);
    // The drawing gets what lies below the strip, at least 1 high even when the strip fills the
    // window.
    const Box area{0, strip, double(width), std::max(1.0, height - strip)};
    screens_.PaintWindow(*canvas, window_, area, scale);
  }

 private:
  // The drawing's part of the window, below the strip.
  Box DrawingArea() {
    // The strip is measured as Paint lays it out, so pointer positions passed to the layer match
    // the painted drawing.
    RECT client;
    GetClientRect(hwnd_, &client);
    HDC dc = GetDC(hwnd_);
    double strip = 0;
    {
      // The Graphics object is destroyed before ReleaseDC gives the DC back.
      Gdiplus::Graphics g(dc);
      strip = StripHeight(*GdiplusCanvasOn(g), screens_.strip(window_), client.right, Scale());
    }
    ReleaseDC(hwnd_, dc);
    return {0, strip, static_cast<double>(client.right), std::max(1.0, client.bottom - strip)};
  }

  WindowScreens& screens_;
  Window window_;
};

// The object passes itself as the WindowShell its WindowScreens base talks to; WindowShell is
// listed first among the bases, so it is built before that reference is taken.
Win32Screens::Win32Screens() : WindowScreens(static_cast<WindowShell&>(*this)) { StartGdiplus(); }

Win32Screens::~Win32Screens() = default;

ScreenArea Win32Screens::Screen() {
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const double dpi = Dpi(nullptr);
  // The primary screen's upper left corner is the origin of the screen.
  return {dpi,
          dpi / 96.0,
          {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
          {work.left, work.top, work.right - work.left, work.bottom - work.top}};
}

void Win32Screens::MakeWindow(const WindowPlan& plan, const PixelBox& place) {
  // A second plan for the same Window replaces the first, whose destructor destroys its HWND.
  windows_[plan.window] = std::make_unique<Win32Window>(*this, plan, place);
}

void Win32Screens::ShowWindow(Window w) {
  // at throws for a Window never made; the global ::ShowWindow is named explicitly because this
  // member hides it.
  HWND hwnd = windows_.at(w)->hwnd();
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  UpdateWindow(hwnd);
  // The window shown last owns later prompts, file dialogs and message boxes.
  lastShown_ = hwnd;
}

void Win32Screens::Caption(Window w, const std::string& utf8) {
  SetWindowTextW(windows_.at(w)->hwnd(), Wide(utf8).c_str());
}

void Win32Screens::Repaint(Window w) {
  const auto found = windows_.find(w);
  // Repainting a Window not yet made does nothing.
  if (found != windows_.end()) found->second->Changed();
}

std::optional<std::string> Win32Screens::RunPrompt(
    const PromptText& text, int width, const std::function<void(int, int, int&, int&)>& place) {
  return tarvelonda::RunPrompt(text, width, place, lastShown_, openPrompt_);
}

void Win32Screens::CancelPrompt() {
  // Posting lets the prompt's own loop pick up WM_CLOSE and end normally.
  if (openPrompt_) PostMessageW(openPrompt_, WM_CLOSE, 0, 0);
}

// The prompt keeps its usual width: it shows its title inside, wrapped.
double Win32Screens::TitleWidth(const std::string&) { return 0; }

void Win32Screens::ShowError(const std::string& utf8) {
  // The error box is owned by the last shown window only while that window is visible; otherwise
  // it has no owner.
  MessageBoxW(lastShown_ && IsWindowVisible(lastShown_) ? lastShown_ : nullptr, Wide(utf8).c_str(),
              L"TARVELONDA - HATA", MB_ICONERROR | MB_OK);
}

std::filesystem::path Win32Screens::ChooseResultPlace(const std::string& message,
                                                      const std::filesystem::path& fileName) {
  // Anything but OK, including closing the box, returns an empty path.
  if (MessageBoxW(lastShown_, Wide(message).c_str(), L"TARVELONDA", MB_ICONWARNING | MB_OKCANCEL) !=
      IDOK) {
    return {};
  }
  wchar_t home[MAX_PATH * 2] = L"";
  GetEnvironmentVariableW(L"USERPROFILE", home, MAX_PATH * 2);
  // The save dialog proposes fileName in the user's profile folder; the filter's pairs are
  // separated by embedded nulls.
  return AskSavePath(lastShown_, L"SONUC DOSYASINI KAYDET",
                     L"SONUC DOSYALARI (*.OUT)\0*.OUT\0TUM DOSYALAR (*.*)\0*.*\0", nullptr,
                     std::filesystem::path(home) / fileName);
}

}  // namespace tarvelonda
