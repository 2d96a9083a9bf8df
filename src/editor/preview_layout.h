// The editor's preview as any toolkit paints it: where its parts lie and
// what its readout says under the pointer. The loads as the input check
// draws them above, the curve as the graph draws it below, and the same
// readout strip at the top as the run's windows have.
#pragma once

#include <string>

#include "draw/canvas.h"
#include "editor/live_result.h"

namespace tarvelonda {

struct PreviewAreas {
  Box loads, curve;  // in screen pixels, below the readout's strip
};

// The readout's strip at the top (as high whatever it reads), then the
// loads in 45% of the rest and the curve below them.
PreviewAreas LayOutPreview(Canvas& canvas, double width, double height);

// What the readout strip says with the pointer at (px, py), on one line:
// the loads under it in the upper part, the station nearest it on the
// curve; empty where there is nothing to read (or no result).
std::string PreviewReadout(const LiveResult* live, const PreviewAreas& areas, double px, double py);

// What stands where the curve would be when there is none.
std::string NoCurveText(const LiveResult& live);

}  // namespace tarvelonda
