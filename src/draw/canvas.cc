/*
 * Paints a picture onto a Canvas: a white page with header lines at the top, a footer line at the
 * bottom, and a framed drawing area between them. PaintPicture runs the whole sequence.
 * LayOutPicture first fixes where the header baselines, the footer baseline and the drawing box
 * go. When the text has an x unit, axes with ticks, grid and units are painted next. The frame
 * follows, and the drawing's items are painted last, clipped to the box, so they lie over the
 * grid. Line items are mapped from their user scale with MapToBox and cut to the box with
 * ClipToBox.
 */
#include "draw/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "draw/comparison.h"
#include "draw/display_text.h"

namespace tarvelonda {

namespace {

constexpr double kHeaderPoints = 11;
constexpr double kFooterPoints = 9;
constexpr double kMarginPixels = 24;

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kFrame{192, 192, 192};
const Rgb kGrid{232, 232, 232};
const Rgb kInk{60, 60, 60};

// A size of zero or below falls back to 8 points.
TextFace Face(const std::string& family, double points) {
  return {family, points > 0 ? points : 8};
}

// Ticks at round numbers of the user scale, with their numbers and units
// outside the drawing, and a light grid behind it.
void PaintScaleAxes(Canvas& canvas, const UserScale& scale, const PictureText& text,
                    const Box& area, double pixelScale) {
  // min/max lets a scale that runs right-to-left or top-to-bottom still give ascending tick
  // values.
  const Ticks xs =
      NiceTicks(std::min(scale.left, scale.right), std::max(scale.left, scale.right), 10);
  const Ticks ys =
      NiceTicks(std::min(scale.bottom, scale.top), std::max(scale.bottom, scale.top), 6);
  std::vector<AxisTick> xTicks, yTicks;
  double px = 0, py = 0;
  for (double v : xs.values) {
    // x ticks are mapped at the bottom of the scale, and only their horizontal position is kept; a
    // tick whose mapping is not finite is dropped.
    if (MapToBox(scale, v, scale.bottom, area, px, py)) {
      xTicks.push_back({px, TickLabel(v, xs.decimals)});
    }
  }
  for (double v : ys.values) {
    if (MapToBox(scale, scale.left, v, area, px, py)) {
      yTicks.push_back({py, TickLabel(v, ys.decimals)});
    }
  }
  PaintAxes(canvas, area, xTicks, yTicks, DisplayText(text.xUnit), DisplayText(text.yUnit),
            {Face("", kFooterPoints), kInk, kGrid, 2}, pixelScale);
}

}  // namespace

void PaintAxes(Canvas& canvas, const Box& area, const std::vector<AxisTick>& xTicks,
               const std::vector<AxisTick>& yTicks, const std::string& xTitle,
               const std::string& yTitle, const AxesLook& look, double pixelScale) {
  // Each x tick gets a grid line across the full height, a 4-pixel mark below the box, and a
  // centred label under the mark. Each y tick gets a grid line, a mark to the left, and a label
  // right-aligned 6 pixels left of the box. Pixel offsets scale with pixelScale.
  const TextMeasures m = canvas.Measures(look.face);
  for (const AxisTick& tick : xTicks) {
    canvas.Line(tick.at, area.top, tick.at, area.bottom(), look.grid, pixelScale);
    canvas.Line(tick.at, area.bottom(), tick.at, area.bottom() + 4 * pixelScale, look.ink,
                pixelScale);
    canvas.Text(tick.at - canvas.TextWidth(tick.label, look.face) / 2,
                area.bottom() + 5 * pixelScale + m.ascent, tick.label, look.face, look.ink);
  }
  for (const AxisTick& tick : yTicks) {
    canvas.Line(area.left, tick.at, area.right(), tick.at, look.grid, pixelScale);
    canvas.Line(area.left - 4 * pixelScale, tick.at, area.left, tick.at, look.ink, pixelScale);
    canvas.Text(area.left - 6 * pixelScale - canvas.TextWidth(tick.label, look.face),
                tick.at + (m.ascent - m.descent) / 2, tick.label, look.face, look.ink);
  }
  // The x title sits one line spacing below the tick labels, centred under the box.
  canvas.Text(area.left + area.width / 2 - canvas.TextWidth(xTitle, look.face) / 2,
              area.bottom() + 6 * pixelScale + m.lineSpacing + m.ascent, xTitle, look.face,
              look.ink);
  // The y title is centred on the box's left edge, above the top by the descent plus the look's
  // gap.
  canvas.Text(area.left - canvas.TextWidth(yTitle, look.face) / 2,
              area.top - m.descent - look.yTitleGap * pixelScale, yTitle, look.face, look.ink);
}

Rgb PaletteRgb(int index) {
  static const Rgb kPalette[16] = {
      {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
      {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
      {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
  };
  // Masking with 15 wraps any index into the 16 entries, so 17 gives entry 1 and -1 gives entry
  // 15.
  return kPalette[index & 15];
}

bool MapToBox(const UserScale& s, double x, double y, const Box& area, double& px, double& py) {
  // The scale's top maps to the box top and its bottom to the box bottom. If left equals right,
  // the division is not finite and the point is rejected.
  const double ux = (x - s.left) / (s.right - s.left) * area.width;
  const double uy = (y - s.top) / (s.bottom - s.top) * area.height;
  if (!std::isfinite(ux) || !std::isfinite(uy)) return false;
  // Keep far-off points within what the paint engines handle well.
  const double limit = 1e6 + std::max(area.width, area.height);
  // Clamped to 1e6 plus the larger box side, so a point far outside still gives a usable line
  // direction.
  px = area.left + std::clamp(ux, -limit, limit);
  py = area.top + std::clamp(uy, -limit, limit);
  return true;
}

// Cuts a segment to the box by parametric clipping, with t running from 0 at the first end to 1 at
// the second. For example, in a box from x 0 to 100, a horizontal segment from -10 to 10 has p =
// -20 and q = -10 on the left edge, so t0 = 0.5 and x1 becomes 0. It returns false when no part
// lies inside.
bool ClipToBox(double& x1, double& y1, double& x2, double& y2, const Box& r) {
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - r.left, r.right() - x1, y1 - r.top, r.bottom() - y1};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this edge is either wholly outside it (q < 0) or places no limit on
    // it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double sx = x1, sy = y1;
  x1 = sx + dx * t0;
  y1 = sy + dy * t0;
  x2 = sx + dx * t1;
  y2 = sy + dy * t1;
  return true;
}

void PaintDrawing(Canvas& canvas, const Drawing& drawing, const Box& area, double pixelScale) {
  canvas.Clip(area);
  // Items are painted in the drawing's order, so later items cover earlier ones.
  for (const DrawnItem& item : drawing.items()) {
    double x1 = 0, y1 = 0;
    if (!MapToBox(item.scale, item.x1, item.y1, area, x1, y1)) continue;
    if (!item.isText) {
      double x2 = 0, y2 = 0;
      if (!MapToBox(item.scale, item.x2, item.y2, area, x2, y2)) continue;
      if (!ClipToBox(x1, y1, x2, y2, area)) continue;
      canvas.Line(x1, y1, x2, y2, PaletteRgb(item.colour), item.width * pixelScale);
      continue;
    }
    // The text's upper left corner stands at its position.
    const TextFace face = Face(DisplayText(item.fontName), item.fontSize);
    const TextMeasures m = canvas.Measures(face);
    const std::string shown = DisplayText(item.text);
    // Text lines of one item stack down by the face's line spacing. An item is skipped unless its
    // whole text box fits inside the area.
    const double top = y1 + item.lineIndex * m.lineSpacing;
    if (!area.Contains({x1, top, canvas.TextWidth(shown, face), m.height()})) continue;
    canvas.Text(x1, top + m.ascent, shown, face, PaletteRgb(item.colour));
  }
  canvas.Unclip();
}

// Splits at each newline, then fills lines word by word up to the width. A word wider than the
// width still gets a line of its own. An empty text, or one ending in a newline, yields an empty
// last line.
std::vector<std::string> WrapText(Canvas& canvas, const std::string& utf8, const TextFace& face,
                                  double width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= utf8.size()) {
    const size_t end = std::min(utf8.find('\n', start), utf8.size());
    std::string line;
    size_t word = start;
    while (word < end) {
      size_t next = utf8.find(' ', word);
      next = next == std::string::npos || next > end ? end : next;
      const std::string piece = utf8.substr(word, next - word);
      const std::string longer = line.empty() ? piece : line + " " + piece;
      if (!line.empty() && canvas.TextWidth(longer, face) > width) {
        lines.push_back(line);
        line = piece;
      } else {
        line = longer;
      }
      word = next + 1;
    }
    lines.push_back(line);
    // Past the end after the last paragraph, which ends the loop.
    start = end + 1;
  }
  return lines;
}

PictureLayout LayOutPicture(Canvas& canvas, const PictureText& text, const Box& page,
                            double pixelScale) {
  PictureLayout layout;
  const TextMeasures header = canvas.Measures(Face("", kHeaderPoints));
  const TextMeasures footer = canvas.Measures(Face("", kFooterPoints));
  const double margin = kMarginPixels * pixelScale;
  layout.left = page.left + margin;
  double y = page.top + margin;
  for (size_t i = 0; i < text.header.size(); ++i) {
    layout.headerBaselines.push_back(y + header.ascent);
    y += header.lineSpacing;
  }
  // Half a margin separates the headers from the drawing, and likewise the drawing from the
  // footer.
  y += margin / 2;
  const double footerTop = page.bottom() - margin - footer.height();
  layout.drawing = {page.left + margin, y, page.width - 2 * margin, footerTop - margin / 2 - y};
  if (!text.xUnit.empty()) {
    // Room for the numbers of the axes: left of the drawing and, with the
    // unit, below it; the unit of the values above it.
    const double left = canvas.TextWidth("-00000.0", Face("", kFooterPoints)) + 8 * pixelScale;
    layout.drawing.left += left;
    layout.drawing.width -= left;
    layout.drawing.top += footer.lineSpacing;
    layout.drawing.height -= 3.5 * footer.lineSpacing;
  }
  layout.footerBaseline = footerTop + footer.ascent;
  return layout;
}

void PaintPicture(Canvas& canvas, const Drawing& drawing, const PictureText& text, const Box& page,
                  double pixelScale) {
  // The whole page is filled white first, so nothing left from an earlier paint shows through.
  canvas.Fill(page, kWhite);
  const PictureLayout layout = LayOutPicture(canvas, text, page, pixelScale);
  for (size_t i = 0; i < text.header.size(); ++i) {
    canvas.Text(layout.left, layout.headerBaselines[i], DisplayText(text.header[i]),
                Face("", kHeaderPoints), kBlack);
  }
  canvas.Text(layout.left, layout.footerBaseline, DisplayText(text.footer), Face("", kFooterPoints),
              kBlack);
  if (!text.xUnit.empty()) {
    PaintScaleAxes(canvas, drawing.scale(), text, layout.drawing, pixelScale);
  }
  PaintFrame(canvas, layout.drawing, kFrame, pixelScale);
  PaintDrawing(canvas, drawing, layout.drawing, pixelScale);
}

void PaintFrame(Canvas& canvas, const Box& box, Rgb colour, double width) {
  // The first corner is repeated so that four segments close the outline.
  const double corners[5][2] = {{box.left, box.top},
                                {box.right(), box.top},
                                {box.right(), box.bottom()},
                                {box.left, box.bottom()},
                                {box.left, box.top}};
  for (int k = 0; k < 4; ++k) {
    canvas.Line(corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1], colour, width);
  }
}

}  // namespace tarvelonda
