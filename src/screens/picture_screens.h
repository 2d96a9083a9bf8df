// A Screens for batch runs that want the graph as a picture: it answers
// every prompt as Enter would (as EnterScreens does) and keeps the graph
// window's drawing as it stands at its pause, with the words that go
// around it, for a picture writer to paint.
#pragma once

#include <filesystem>
#include <optional>

#include "base/output_file.h"
#include "draw/canvas.h"
#include "draw/drawing.h"
#include "draw/readout.h"
#include "screens/drawing_screens.h"

namespace tarvelonda {

class PictureScreens : public DrawingScreens {
 public:
  void Show(Window) override {}
  void SetCaption(Window, const std::string&) override {}
  // Every prompt takes the answer that pressing Enter would give.
  std::string AskText(const std::string&, const std::string&, const std::string& defaultText, int,
                      int) override {
    return defaultText;
  }
  void ReportError(const std::string&) override {}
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

 protected:
  Drawing& DrawingOf(Window w) override { return w == Window::Form1_Tarvelonda ? form1_ : form2_; }

 private:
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

// SVG pictures, written by the program itself: in every build, with or
// without windows.
class SvgPictureWriter : public PictureWriter {
 public:
  const char* extension() const override { return "svg"; }
  void Write(const Drawing& drawing, const PictureText& text,
             const std::filesystem::path& path) override {
    WriteWholeFile(path, PictureSvg(drawing, text), "RESIM");
  }
};

}  // namespace tarvelonda
