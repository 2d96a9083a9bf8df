// Screens that keep what is drawn on each window as a drawing record: the
// drawing operations, written once for the windows on screen and for the
// batch's pictures.
#pragma once

#include "draw/drawing.h"
#include "screens/screens.h"

namespace tarvelonda {

class DrawingScreens : public Screens {
 public:
  void Clear(Window w) override {
    DrawingOf(w).Clear();
    Changed(w);
  }
  void SetUserScale(Window w, double left, double top, double right, double bottom) override {
    DrawingOf(w).SetScale({left, top, right, bottom});
  }
  void SetDrawWidth(Window w, int pixels) override { DrawingOf(w).SetDrawWidth(pixels); }
  void SetForeColour(Window w, int colour) override { DrawingOf(w).SetForeColour(colour); }
  void SetFontName(Window w, const std::string& name) override { DrawingOf(w).SetFontName(name); }
  void SetFontSize(Window w, double points) override { DrawingOf(w).SetFontSize(points); }
  void DrawLine(Window w, float x1, float y1, float x2, float y2, int colour) override {
    DrawingOf(w).AddLine(x1, y1, x2, y2, colour);
    Changed(w);
  }
  void SetTextPosition(Window w, float x, float y) override { DrawingOf(w).SetTextPosition(x, y); }
  void PrintText(Window w, const std::string& text) override {
    DrawingOf(w).AddText(text);
    Changed(w);
  }

 protected:
  // The record of window `w`.
  virtual Drawing& DrawingOf(Window w) = 0;
  // Called after the record of `w` changed.
  virtual void Changed(Window) {}
};

}  // namespace tarvelonda
