// The strength of loading conditions as a picture, free of any toolkit:
// the weight and buoyancy along the ship, and the shear force and bending
// moment against their allowables, laid out once and painted through a
// Canvas, so that Qt, GDI+ and the SVG writer show the same picture. One
// condition shows all three; conditions compared share one scale for SF
// and BM, with the envelope of their largest and smallest values.
#pragma once

#include <string>
#include <vector>

#include "draw/canvas.h"
#include "strength/ship_file.h"
#include "strength/strength.h"

namespace tarvelonda {

// A condition calculated, with what names it.
struct StrengthCondition {
  std::string taskFile;  // the task file's path, as UTF-8
  std::string title;     // the task's title, 8-bit as the task file holds it
  StrengthResult result;
};

// One condition's curves at the picture's x values.
struct StrengthCurve {
  std::string label;                     // file name and title, for the legend
  std::vector<double> weight, buoyancy;  // t/m, just forward of each x
  std::vector<double> shear, moment;     // t, t m
};

// The allowables' envelope through their rows: positive above the axis,
// negative below (shear positive and negative, hogging and sagging).
struct AllowableEnvelope {
  std::vector<double> x, shearUp, shearDown, momentUp, momentDown;
};

// Where a condition exceeds an allowable at a read-out point.
struct ExceededMark {
  bool moment = false;  // on the BM panel, else on the SF panel
  double x = 0, value = 0;
};

struct StrengthPicture {
  std::string title;               // the ship and the condition (or how many)
  std::vector<std::string> notes;  // lines under the title: draughts, extremes, status
  std::string footer;              // the program's version and the files
  double length = 0;               // boy: AP at 0 and FP at boy are marked
  // Ascending: every piece end and read-out point and extreme of every
  // condition, with samples between, so the curves are drawn true.
  std::vector<double> x;
  std::vector<StrengthCurve> curves;
  bool loads = false;  // the weight and buoyancy panel (one condition)
  bool hasSea = false, hasHarbour = false;
  AllowableEnvelope sea, harbour;
  // Compared conditions: the largest and smallest SF and BM at each x.
  std::vector<double> shearHigh, shearLow, momentHigh, momentLow;
  std::vector<ExceededMark> exceeded;
};

// The picture of the conditions against the ship: one condition with its
// weight and buoyancy, several compared on one scale. `version` goes into
// the footer.
StrengthPicture StrengthPictureFor(const ShipData& ship,
                                   const std::vector<StrengthCondition>& conditions,
                                   const std::string& version);

// One panel of the picture: a plot with its value range and ticks.
struct StrengthPanel {
  Box plot;
  double low = 0, high = 1;
  Ticks ticks;
  std::string title;  // what it shows and its unit, above it on the left
};

// A line of the texts around the panels, broken to the page's width.
struct StrengthTextLine {
  std::string text;
  double x = 0, baseline = 0;
  bool title = false;  // in the title's face
  int sample = -1;     // the compared condition whose line sample stands before it
};

// Where the parts of the picture stand on a page, in the canvas's units.
struct StrengthLayout {
  std::vector<StrengthTextLine> header;  // the title's lines, then the notes'
  double xLow = 0, xHigh = 1;            // the x range every panel shares
  Ticks xTicks;
  std::vector<StrengthPanel> panels;  // loads (when shown), SF, BM, top down
  std::vector<StrengthTextLine> footer;
};
StrengthLayout LayOutStrength(Canvas& canvas, const StrengthPicture& picture, const Box& page,
                              double pixelScale);
// Where (x, value) of a panel lands on its plot.
void PanelPoint(const StrengthLayout& layout, const StrengthPanel& panel, double x, double value,
                double& px, double& py);
// The title and notes, each panel with its grid, ticked axes, legend and
// curves (allowables: sea solid, harbour dashed), and the footer.
void PaintStrength(Canvas& canvas, const StrengthPicture& picture, const Box& page,
                   double pixelScale);
// The picture as an SVG document of the picture's size, in every build.
std::string StrengthSvg(const StrengthPicture& picture);
// The picture as a page to save, copy or print; it refers to `picture`.
Page StrengthPage(const StrengthPicture& picture);

}  // namespace tarvelonda
