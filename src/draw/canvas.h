// One layout, several canvases: a drawing record and a saved picture
// (header, frame, axes, footer) laid out once, free of any toolkit, and
// painted through a small canvas interface that Qt, GDI+ on Windows and
// an SVG writer each implement.
#pragma once

#include <functional>
#include <string>

#include "draw/comparison.h"
#include "draw/drawing.h"
#include "draw/readout.h"

namespace tarvelonda {

struct Rgb {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The standard 16-colour palette.
Rgb PaletteRgb(int index);

struct Box {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
  bool Contains(const Box& b) const {
    return b.left >= left && b.top >= top && b.right() <= right() && b.bottom() <= bottom();
  }
};

struct TextFace {
  std::string family;  // empty: the toolkit's usual face
  double points = 8;
  bool bold = false;
};

// A font's measures on a canvas, in its units.
struct TextMeasures {
  double ascent = 0, descent = 0, lineSpacing = 0;
  double height() const { return ascent + descent; }
};

// Where a drawing is painted: device units (pixels of the picture).
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void Fill(const Box& box, Rgb colour) = 0;
  // A straight line; `width` in device units, with round ends.
  virtual void Line(double x1, double y1, double x2, double y2, Rgb colour, double width) = 0;
  // UTF-8 text whose baseline starts at (x, baseline).
  virtual void Text(double x, double baseline, const std::string& utf8, const TextFace& face,
                    Rgb colour) = 0;
  virtual TextMeasures Measures(const TextFace& face) = 0;
  virtual double TextWidth(const std::string& utf8, const TextFace& face) = 0;
  // Keeps what follows within `box` (the round ends of clipped lines),
  // until the clip is lifted.
  virtual void Clip(const Box& box) = 0;
  virtual void Unclip() = 0;
};

// Where (x, y) of the scale lands in `area`, or false when the scale has
// no width or no height. Far-off points are kept within a range that
// every canvas handles.
bool MapToBox(const UserScale& scale, double x, double y, const Box& area, double& px, double& py);

// Cuts the segment to the part inside `box` (Liang-Barsky); false when
// none of it is inside. Every canvas then shows the same part of a line,
// whether or not it clips by itself.
bool ClipToBox(double& x1, double& y1, double& x2, double& y2, const Box& box);

// Paints the drawing so that its user scale spans `area`. `pixelScale` is
// the canvas's units per screen pixel: line widths are given in screen
// pixels, fonts in points. A text is shown only where it lies wholly inside
// the area, so that every canvas shows the same texts.
void PaintDrawing(Canvas& canvas, const Drawing& drawing, const Box& area, double pixelScale);

// The text broken at blanks into lines no wider than `width`; a word
// wider than that stands alone on its line. Line ends in the text are
// kept.
std::vector<std::string> WrapText(Canvas& canvas, const std::string& utf8, const TextFace& face,
                                  double width);

// A tick of an axis: where it stands along the axis, in the canvas's
// units, and its number.
struct AxisTick {
  double at = 0;
  std::string label;
};
// How ticked axes look: the face of their numbers and titles, their ink,
// the grid's colour, and the y title's distance above the area in screen
// pixels.
struct AxesLook {
  TextFace face;
  Rgb ink, grid;
  double yTitleGap = 2;
};
// Ticked axes around `area`: a light grid through it at the ticks, tick
// marks with their numbers outside it, the x title centred below the
// numbers and the y title above the y axis. The one look of axes for
// pictures and the comparison.
void PaintAxes(Canvas& canvas, const Box& area, const std::vector<AxisTick>& xTicks,
               const std::vector<AxisTick>& yTicks, const std::string& xTitle,
               const std::string& yTitle, const AxesLook& look, double pixelScale);

// Where the parts of a saved picture stand on its page.
struct PictureLayout {
  Box drawing;
  std::vector<double> headerBaselines;  // x is the left margin
  double left = 0;
  double footerBaseline = 0;
};
PictureLayout LayOutPicture(Canvas& canvas, const PictureText& text, const Box& page,
                            double pixelScale);

// A picture that says what it shows: header lines above the drawing, the
// footer below it, ticked axes with units and a light grid around it when
// the text names units, on a white page.
void PaintPicture(Canvas& canvas, const Drawing& drawing, const PictureText& text, const Box& page,
                  double pixelScale);

// The four sides of `box`, `width` device units wide, clockwise from the
// upper left corner.
void PaintFrame(Canvas& canvas, const Box& box, Rgb colour, double width);

// The picture as an SVG document of the standard size, written by the
// program itself (so in every build).
std::string PictureSvg(const Drawing& drawing, const PictureText& text);

// A polyline in `colour`, solid or dashed (`dashes`: on and off lengths
// in line widths, as a pen's dash pattern), cut to `clip`.
void PaintPolyline(Canvas& canvas, const std::vector<double>& x, const std::vector<double>& y,
                   Rgb colour, double width, const std::vector<double>& dashes, const Box& clip);

// Where the parts of a comparison of conditions stand on a page, in the
// canvas's units.
struct ComparisonLayout {
  CompareScale scale;
  double titleX = 0, titleBaseline = 0;
  Box legend, plot, table;
  Ticks xTicks, qTicks;
};
ComparisonLayout LayOutComparison(Canvas& canvas, const std::vector<Condition>& conditions,
                                  const Box& page, double pixelScale, bool withTable);
// Where (x, q) of the conditions lands on the plot.
void ComparisonPoint(const ComparisonLayout& layout, double x, double q, double& px, double& py);
// The title, the legend, the curves on one scale with ticked axes and a
// light grid, and (for pictures) the table of the conditions below.
void PaintComparison(Canvas& canvas, const std::vector<Condition>& conditions, const Box& page,
                     double pixelScale, bool withTable);
// The comparison as an SVG document of the picture's size.
std::string ComparisonSvg(const std::vector<Condition>& conditions);

// A page to save, copy or print: how it paints on any canvas (the page's
// box, and the canvas's units per screen pixel), its SVG as the program
// writes it, and its title for documents that carry one. It refers to what
// it shows, which must outlive it.
struct Page {
  std::function<void(Canvas&, const Box&, double)> paint;
  std::function<std::string()> svg;
  std::string title;
};
Page PicturePage(const Drawing& drawing, const PictureText& text);
Page ComparisonPage(const std::vector<Condition>& conditions);

// What the plots of conditions (the comparison, the strength curves) share,
// so that they read alike: their margin and the line samples of their
// legends in screen pixels, and the faces of their titles and texts.
constexpr double kPlotMargin = 16;
constexpr double kLegendSample = 36;
inline const TextFace kPlotTitleFace{"", 11, true};
inline const TextFace kPlotTextFace{"", 8.5, false};

// The size of a saved picture's page in screen pixels; images are drawn at
// twice that.
constexpr double kPicturePageWidth = 1648;
constexpr double kPicturePageHeight = 1168;

}  // namespace tarvelonda
