// The Win32 shell of the window layer (user32, gdi32, comdlg32 and GDI+,
// all part of Windows): the run's two drawing windows that repaint the
// layer's drawing antialiased at any size and DPI, the prompt, the error
// box and the file dialog. What they show and decide is the layer's.
#pragma once

#include "win32/win32_canvas.h"
// (win32_canvas.h brings windows.h first.)
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "screens/window_screens.h"
#include "win32/win32_window.h"

namespace tarvelonda {

class Win32Window;

class Win32Screens : public WindowShell, public WindowScreens {
 public:
  Win32Screens();
  ~Win32Screens() override;

 private:
  ScreenArea Screen() override;
  void MakeWindow(const WindowPlan& plan, const PixelBox& place) override;
  void ShowWindow(Window w) override;
  void Caption(Window w, const std::string& utf8) override;
  void Repaint(Window w) override;
  std::optional<std::string> RunPrompt(
      const PromptText& text, int width,
      const std::function<void(int, int, int&, int&)>& place) override;
  void CancelPrompt() override;
  double TitleWidth(const std::string& utf8) override;
  void ShowError(const std::string& utf8) override;
  std::filesystem::path ChooseResultPlace(const std::string& message,
                                          const std::filesystem::path& fileName) override;

  std::map<Window, std::unique_ptr<Win32Window>> windows_;
  HWND lastShown_ = nullptr;
  HWND openPrompt_ = nullptr;
};

}  // namespace tarvelonda
