// A Screens for batch runs that want the graph as a picture: it answers
// every prompt as Enter would (as EnterScreens does) and keeps the graph
// window's drawing as it stands at its pause, with the words that go
// around it, for a picture writer to paint.
#pragma once

#include <filesystem>
#include <optional>

#include "screens/drawing.h"
#include "screens/enter_screens.h"
#include "screens/readout.h"

namespace tarvelonda {

class PictureScreens : public EnterScreens {
 public:
  void Clear(Window w) override { Get(w).Clear(); }
  void SetUserScale(Window w, double left, double top, double right, double bottom) override {
    Get(w).SetScale({left, top, right, bottom});
  }
  void SetDrawWidth(Window w, int pixels) override { Get(w).SetDrawWidth(pixels); }
  void SetForeColour(Window w, int colour) override { Get(w).SetForeColour(colour); }
  void SetFontName(Window w, const std::string& name) override { Get(w).SetFontName(name); }
  void SetFontSize(Window w, double points) override { Get(w).SetFontSize(points); }
  void DrawLine(Window w, float x1, float y1, float x2, float y2, int colour) override {
    Get(w).AddLine(x1, y1, x2, y2, colour);
  }
  void SetTextPosition(Window w, float x, float y) override { Get(w).SetTextPosition(x, y); }
  void PrintText(Window w, const std::string& text) override { Get(w).AddText(text); }
  void DescribeRun(const std::string& title, const std::string& taskPath,
                   const std::string&) override {
    title_ = title;
    taskPath_ = taskPath;
  }
  // The graph is complete when it is described: keep it before the pause
  // that ends with clearing it.
  void DescribeCurve(const std::vector<double>& x, const std::vector<double>& y,
                     const std::string& caption) override {
    graph = form2_;
    graphText = GraphPictureText(x, y, caption, title_, taskPath_);
  }

  std::optional<Drawing> graph;
  PictureText graphText;

 private:
  Drawing& Get(Window w) { return w == Window::Form1_Tarvelonda ? form1_ : form2_; }
  Drawing form1_, form2_;
  std::string title_, taskPath_;
};

// Paints a kept drawing into a picture file; the toolkit provides it.
class PictureWriter {
 public:
  virtual ~PictureWriter() = default;
  // The extension of the files written, without the period ("png").
  virtual const char* extension() const = 0;
  // Throws Error when the file cannot be written.
  virtual void Write(const Drawing& drawing, const PictureText& text,
                     const std::filesystem::path& path) = 0;
};

}  // namespace tarvelonda
