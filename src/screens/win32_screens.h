// The screens on Windows, on the Win32 API alone (user32, gdi32, comdlg32
// and GDI+, all part of Windows): two drawing windows that repaint their
// record antialiased at any size and DPI, show the values under the
// pointer and save, copy and print their picture, a prompt that the run
// waits in while the windows stay live, and the error box.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "screens/comparison.h"
#include "screens/drawing_screens.h"
#include "screens/readout.h"

namespace tarvelonda {

std::wstring Wide(const std::string& utf8);
std::string Utf8Text(const std::wstring& wide);

// Starts GDI+ for the life of the process; false when it cannot.
bool StartGdiplus();

// Writes the picture as PNG (painted with GDI+) or SVG, by the path's
// extension. Throws Error for another extension or a file that cannot be
// written.
void SavePictureFile(const Drawing& drawing, const PictureText& text,
                     const std::filesystem::path& path);

// Writes the comparison of conditions as PNG (painted with GDI+) or SVG,
// by the path's extension. Throws Error.
void SaveComparisonFile(const std::vector<Condition>& conditions,
                        const std::filesystem::path& path);

// The comparison's window, with the values under the pointer, save, copy
// (picture and table) and print; returns when it is closed.
void ShowComparison(const std::vector<Condition>& conditions, const CsvDialect& dialect);

// The system's open dialog for a task file; empty when cancelled.
std::filesystem::path ChooseTaskFile();

class Win32Window;

class Win32Screens : public DrawingScreens {
 public:
  Win32Screens();
  ~Win32Screens() override;

  void Show(Window w) override;
  void Clear(Window w) override;
  void SetCaption(Window w, const std::string& text) override;
  std::string AskText(const std::string& prompt, const std::string& title,
                      const std::string& defaultText, int left, int top) override;
  void ReportError(const std::string& message) override;
  void DescribeRun(const std::string& title, const std::string& taskPath,
                   const std::string& resultPath) override;
  void DescribeLoads(const TaskData& task) override;
  void DescribeCurve(const std::vector<double>& x, const std::vector<double>& y,
                     const std::string& caption) override;
  void DescribeFindings(const std::vector<Finding>& findings) override;
  void DescribeResult(double total, double curveCentre, double loadsCentre,
                      const std::vector<Finding>& findings) override;
  std::filesystem::path ChooseResultFile(const std::filesystem::path& refused,
                                         const std::string& reason) override;

 protected:
  Drawing& DrawingOf(Window w) override;
  void Changed(Window w) override;

 private:
  Win32Window& Get(Window w);
  std::unique_ptr<Win32Window> form1_, form2_;
  HWND lastShown_ = nullptr;
  bool closedByUser_ = false;
  HWND openPrompt_ = nullptr;
  std::string title_, taskPath_, resultPath_;
};

}  // namespace tarvelonda
