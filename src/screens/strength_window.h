// The strength window of the one window layer, free of any toolkit: the
// strength picture of one condition or of conditions compared, painted
// under the strip, the values under the pointer read off it, and its
// picture commands. A toolkit makes the window, repaints it, passes the
// pointer on and lends a PageShell, as for the run's windows.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "draw/strength_picture.h"
#include "screens/window_screens.h"

namespace tarvelonda {

// What the pointer reads at `px` of the picture as laid out: x, then for
// each condition SF and BM, each with its share of the sea allowable when
// the ship has allowables. The conditions compared are named by their
// file. Empty off the plots' x range.
std::string StrengthPointerText(const StrengthLayout& layout, const ShipData& ship,
                                const std::vector<StrengthCondition>& conditions, double px);

class StrengthView {
 public:
  // `notice`: the run's warnings (UTF-8), in red under the readout.
  StrengthView(ShipData ship, std::vector<StrengthCondition> conditions, const std::string& version,
               const std::vector<std::string>& notice = {});

  // The window's caption (UTF-8).
  std::string Caption() const;
  // Paints the strip and the picture under it across `width` x `height`
  // from the top left, with a line at the x the pointer reads; keeps the
  // layout for the pointer.
  void Paint(Canvas& canvas, double width, double height, double pixelScale);
  // The pointer at (px, py) of the window, in the pixels of Paint.
  void PointerAt(double px, double py);
  void PointerLeft();
  const Strip& strip() const { return strip_; }
  // Save, copy (the picture and the curves as a table) and print.
  PageCommands Commands() const;

 private:
  ShipData ship_;
  std::vector<StrengthCondition> conditions_;
  StrengthPicture picture_;
  StrengthLayout layout_;
  Strip strip_;
  double top_ = 0;         // where the picture starts under the strip
  double pointerX_ = NAN;  // the x read, in m, or NaN
};

}  // namespace tarvelonda
