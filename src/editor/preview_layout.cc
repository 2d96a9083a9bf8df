/*
 * Lays the editor's preview out as a readout strip, then loads and curve boxes, and turns a
 * pointer position over those boxes into one line of readout text. PreviewReadout uses the boxes
 * from LayOutPreview to pick the part by the pointer's height.
 */
#include "editor/preview_layout.h"

#include <algorithm>
#include <vector>

#include "draw/display_text.h"
#include "draw/readout.h"
#include "screens/window_screens.h"

namespace tarvelonda {

PreviewAreas LayOutPreview(Canvas& canvas, double width, double height) {
  const double strip = StripHeight(canvas, {}, width, 1);
  // With a window no taller than the strip, the rest stays one pixel, so height 1 gives loads 0.45
  // and curve 0.55 high.
  const double rest = std::max(1.0, height - strip);
  return {{0, strip, width, rest * 0.45}, {0, strip + rest * 0.45, width, rest * 0.55}};
}

std::string PreviewReadout(const LiveResult* live, const PreviewAreas& areas, double px,
                           double py) {
  if (!live) return {};
  // Anything above the curve's top, the strip included, reads as the loads part.
  const bool inLoads = py < areas.curve.top;
  const Box& area = inLoads ? areas.loads : areas.curve;
  const auto& drawing = inLoads ? live->loadsDrawing : live->curveDrawing;
  if (!drawing) return {};
  // Empty lists give the references for the part not read something to bind to.
  static const std::vector<double> none;
  static const std::vector<LoadItem> noLoads;
  // Stations are read only on the curve, and only when there is a result.
  const bool curve = !inLoads && live->result;
  int j = -1;
  std::string text =
      PointerReading(drawing->scale(), px - area.left, py - area.top, area.width, area.height,
                     curve ? live->result->stationX : none, curve ? live->result->stationQ : none,
                     inLoads ? live->task.loads : noLoads, j);
  // The strip shows one line, so line breaks become blanks.
  std::replace(text.begin(), text.end(), '\n', ' ');
  return DisplayText(text);
}

std::string NoCurveText(const LiveResult& live) {
  return DisplayText(live.failure.empty() ? "HESAP YOK" : live.failure);
}

}  // namespace tarvelonda
