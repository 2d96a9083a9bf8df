/*
 * Shows the strength picture under a strip of readout and warnings, and turns pointer positions
 * into shear and moment readings. The picture is built once, in the constructor. Each Paint paints
 * the strip, stores its height in top_, lays out the picture below it and keeps that layout.
 * PointerAt and StrengthPointerText read pixel columns against the stored layout, so a pointer is
 * read against the most recent Paint, and the next Paint draws the line at the x it read. Commands
 * derives the save name and the task list from the conditions.
 */
#include "screens/strength_window.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/path_text.h"
#include "draw/picture_formats.h"

namespace tarvelonda {

namespace {

constexpr Rgb kPointerLine{120, 120, 120};

// The x that the pixel column `px` stands for on the plots; NaN off them.
double PointerX(const StrengthLayout& layout, double px) {
  // Columns are read against the first panel's plot. With left 100, width 1000, xLow 0 and xHigh
  // 40, px 600 gives 20. The test !(width > 0) also rejects a NaN width.
  if (layout.panels.empty()) return NAN;
  const Box& plot = layout.panels.front().plot;
  if (!(plot.width > 0) || px < plot.left || px > plot.right()) return NAN;
  return layout.xLow + (px - plot.left) / plot.width * (layout.xHigh - layout.xLow);
}

// "KESME -1234.5 t %45.2" and the like, the share left out without
// allowables.
std::string Value(const char* what, double value, const char* unit, const Usage& use,
                  bool allowables) {
  std::string text = std::string(what) + " " + FormatPlain(value, 1) + unit;
  if (allowables) text += " %" + FormatPlain(use.percent, 1);
  return text;
}

}  // namespace

std::string StrengthPointerText(const StrengthLayout& layout, const ShipData& ship,
                                const std::vector<StrengthCondition>& conditions, double px) {
  const double x = PointerX(layout, px);
  if (std::isnan(x)) return {};
  std::string text = "X = " + FormatPlain(x, 3) + " m";
  for (const StrengthCondition& c : conditions) {
    // Each condition is read at the same x, and its shares of the allowables are filled in before
    // the text is built.
    StrengthPoint p = StrengthAt(c.result, x);
    MeasureAgainstAllowables(ship, p);
    text += "   ";
    // The file name is added only when there is more than one condition.
    if (conditions.size() > 1) text += PathUtf8(PathFromUtf8(c.taskFile).filename()) + ": ";
    text += Value("KESME", p.shear, " t", p.shearSea, ship.hasAllowables) + "  " +
            Value("MOMENT", p.moment, " t m", p.momentSea, ship.hasAllowables);
  }
  return text;
}

StrengthView::StrengthView(ShipData ship, std::vector<StrengthCondition> conditions,
                           const std::string& version, const std::vector<std::string>& notice)
    : ship_(std::move(ship)),
      conditions_(std::move(conditions)),
      picture_(StrengthPictureFor(ship_, conditions_, version)) {
  // Already UTF-8, as the picture's texts are; the first few, as the run's
  // windows list findings.
  constexpr size_t kShown = 6;
  for (const std::string& line : notice) {
    // Only six warnings are listed, followed by one line with the rest's count. Nine warnings give
    // six lines and then "... VE 3".
    if (strip_.notice.size() == kShown) {
      strip_.notice.push_back({"... VE " + std::to_string(notice.size() - kShown) +
                                   " UYARI DAHA (tarvelonda --check --strength ILE HEPSI)",
                               kStripWarning});
      break;
    }
    strip_.notice.push_back({line, kStripWarning});
  }
}

std::string StrengthView::Caption() const { return "TARVELONDA - " + picture_.title; }

void StrengthView::Paint(Canvas& canvas, double width, double height, double pixelScale) {
  top_ = PaintStrip(canvas, strip_, width, pixelScale);
  // The picture starts at the strip's bottom edge and is kept at least 1 high.
  const Box page{0, top_, width, std::max(1.0, height - top_)};
  layout_ = LayOutStrength(canvas, picture_, page, pixelScale);
  PaintStrength(canvas, picture_, page, pixelScale);
  if (std::isnan(pointerX_) || layout_.panels.empty()) return;
  double px = 0, py = 0;
  // The line runs at pointerX_'s column, from the first panel's top to the last panel's bottom.
  PanelPoint(layout_, layout_.panels.front(), pointerX_, 0, px, py);
  canvas.Line(px, layout_.panels.front().plot.top, px, layout_.panels.back().plot.bottom(),
              kPointerLine, pixelScale);
}

void StrengthView::PointerAt(double px, double py) {
  // A pointer on the strip clears the readout. An empty readout sets pointerX_ to NaN, so Paint
  // draws no line.
  const bool below = py >= top_;
  strip_.readout = below ? StrengthPointerText(layout_, ship_, conditions_, px) : "";
  pointerX_ = strip_.readout.empty() ? NAN : PointerX(layout_, px);
}

void StrengthView::PointerLeft() {
  strip_.readout.clear();
  pointerX_ = NAN;
}

PageCommands StrengthView::Commands() const {
  PageCommands commands{StrengthPage(picture_), {}, "", {}};
  const std::string extension = std::string(".") + kPictureFormats[0].name;
  if (conditions_.size() == 1) {
    // Beside the task, named for it.
    const std::filesystem::path task = PathFromUtf8(conditions_.front().taskFile);
    // With one condition, the name is the task's stem plus "_mukavemet" in the task's folder; the
    // test expects /d/kosul.tsk to give /d/kosul_mukavemet.png.
    commands.saveName =
        task.parent_path() / PathFromUtf8(PathUtf8(task.stem()) + "_mukavemet" + extension);
  } else {
    commands.saveName = PathFromUtf8("mukavemet_karsilastirma" + extension);
  }
  for (const StrengthCondition& c : conditions_) commands.tasks.push_back(PathFromUtf8(c.taskFile));
  return commands;
}

}  // namespace tarvelonda
