// The strength picture laid out and painted through a canvas: panels one
// above the other on one x scale, so that a load, its shear force and its
// bending moment stand at the same x.
#include <algorithm>
#include <cmath>

#include "draw/strength_picture.h"

namespace tarvelonda {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrid{225, 225, 225};
constexpr Rgb kWeight{90, 90, 90};
constexpr Rgb kBuoyancy{0, 110, 200};
constexpr Rgb kCurve{0, 50, 160};
constexpr Rgb kAllowable{210, 0, 0};
constexpr Rgb kEnvelope{190, 190, 190};
// One pattern for the harbour curves and their legend sample, so the two match.
const std::vector<double> kHarbourDashes{5, 3};

// How a line is drawn, and what the legend calls it.
struct Pen {
  std::string label;
  Rgb colour;
  double width = 1;  // screen pixels
  std::vector<double> dashes;
};

// The conditions compared take the palette's colours, leaving red to the
// allowables.
Pen ConditionPen(size_t i) {
  // Index 0 keeps style 0 and every later index i takes style i + 1, so style 1 is never used:
  // conditions 0, 1, 2 get styles 0, 2, 3.
  const CurveStyle style = StyleFor(i == 0 ? 0 : i + 1);
  return {"", {style.red, style.green, style.blue}, 1.6, style.dashes};
}

enum class Quantity { kLoads, kShear, kMoment };

// Starts empty, low above high, and widens over finite values only, so a NaN or infinite sample
// cannot stretch a panel.
struct Range {
  double low = INFINITY, high = -INFINITY;
  void Add(const std::vector<double>& values) {
    for (double v : values) {
      if (!std::isfinite(v)) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
};

// The panel's value range: its curves and allowables, the axis, and a
// little room around them.
void SetRange(const StrengthPicture& picture, Quantity q, StrengthPanel& panel) {
  // Seeded with 0 rather than an empty range, so the axis always lies inside: all-positive values
  // keep low at 0.
  Range r{0, 0};
  for (const StrengthCurve& c : picture.curves) {
    if (q == Quantity::kLoads) {
      r.Add(c.weight);
      r.Add(c.buoyancy);
    } else {
      r.Add(q == Quantity::kShear ? c.shear : c.moment);
    }
  }
  const bool shear = q == Quantity::kShear;
  for (const AllowableEnvelope* e : {&picture.sea, &picture.harbour}) {
    // Allowables widen only the SF and BM panels, and only when sea allowables exist; the harbour
    // ones join only when hasHarbour is set as well.
    if (q == Quantity::kLoads || (e == &picture.harbour && !picture.hasHarbour) ||
        !picture.hasSea) {
      continue;
    }
    r.Add(shear ? e->shearUp : e->momentUp);
    r.Add(shear ? e->shearDown : e->momentDown);
  }
  // The 1e-9 floor keeps some room when every value is 0, so high ends above low and PanelPoint
  // never divides by zero. Example: values -50 to 150 give room 16, so the panel runs from -66 to
  // 166.
  const double room = std::max(r.high - r.low, 1e-9) * 0.08;
  // With nothing negative the bottom stays exactly 0, so the plot's lower edge is the axis.
  panel.low = r.low < 0 ? r.low - room : 0;
  panel.high = r.high > 0 ? r.high + room : room;
  panel.ticks = NiceTicks(panel.low, panel.high, 6);
}

// LayOutStrength and PaintStrength each call this and match panels to quantities by index, so both
// must see the same picture.
std::vector<Quantity> Quantities(const StrengthPicture& picture) {
  if (picture.loads) return {Quantity::kLoads, Quantity::kShear, Quantity::kMoment};
  return {Quantity::kShear, Quantity::kMoment};
}

const char* PanelTitle(Quantity q) {
  switch (q) {
    case Quantity::kLoads:
      return "AGIRLIK VE SEPHIYE (t/m)";
    case Quantity::kShear:
      return "KESME KUVVETI (t)";
    case Quantity::kMoment:
      return "EGILME MOMENTI (t m; ARTI KAMBUR, EKSI SARKIK)";
  }
  // Reached only for a value outside the enum.
  return "";
}

// The legend of a panel, right to left from its right edge.
std::vector<Pen> LegendOf(const StrengthPicture& picture, Quantity q) {
  if (q == Quantity::kLoads)
    return {{"AGIRLIK", kWeight, 1.6, {}}, {"SEPHIYE", kBuoyancy, 1.6, {}}};
  std::vector<Pen> pens;
  if (picture.curves.size() == 1) {
    pens.push_back({q == Quantity::kShear ? "KESME KUVVETI" : "EGILME MOMENTI", kCurve, 2, {}});
  } else {
    // Compared conditions are named by the samples in the header notes; here only their grey band
    // of extremes is listed, at its 6-pixel width.
    pens.push_back({"EN BUYUK / EN KUCUK", kEnvelope, 6, {}});
  }
  if (picture.hasSea) pens.push_back({"DENIZ SINIRI", kAllowable, 1.4, {}});
  if (picture.hasHarbour) pens.push_back({"LIMAN SINIRI", kAllowable, 1.4, kHarbourDashes});
  return pens;
}

void PaintLegend(Canvas& canvas, const std::vector<Pen>& pens, double right, double baseline,
                 double pixelScale) {
  const TextMeasures m = canvas.Measures(kPlotTextFace);
  const double sample = kLegendSample * pixelScale;
  double x = right;
  // Walking the pens backwards from the right edge puts the last pen rightmost, so the legend
  // reads left to right in pen order: each label, its sample 6 pixels to its left, then 16 pixels
  // before the next.
  for (auto pen = pens.rbegin(); pen != pens.rend(); ++pen) {
    x -= canvas.TextWidth(pen->label, kPlotTextFace);
    canvas.Text(x, baseline, pen->label, kPlotTextFace, kBlack);
    x -= sample + 6 * pixelScale;
    // The midpoint between the text's top (baseline - ascent) and bottom (baseline + descent), so
    // the sample sits level with the label.
    const double middle = baseline - m.ascent / 2 + m.descent / 2;
    PaintPolyline(canvas, {x, x + sample}, {middle, middle}, pen->colour, pen->width * pixelScale,
                  pen->dashes, {x - 1, middle - 10 * pixelScale, sample + 2, 20 * pixelScale});
    x -= 16 * pixelScale;
  }
}

// The curve through the values at the picture's x, or a step curve that
// holds each value to the next x.
void PaintCurve(Canvas& canvas, const StrengthLayout& layout, const StrengthPanel& panel,
                const std::vector<double>& xs, const std::vector<double>& values, const Pen& pen,
                bool steps, double pixelScale) {
  std::vector<double> px, py;
  double x = 0, y = 0;
  // Stops at the shorter vector; the allowables pass their own rows' x here, not the picture's.
  for (size_t j = 0; j < xs.size() && j < values.size(); ++j) {
    // A step adds a point at the new x with the previous value before the new value, drawing a
    // riser. Example: xs {0, 10}, values {2, 5} give (0, 2), (10, 2), (10, 5).
    if (steps && j > 0) {
      PanelPoint(layout, panel, xs[j], values[j - 1], x, y);
      px.push_back(x);
      py.push_back(y);
    }
    PanelPoint(layout, panel, xs[j], values[j], x, y);
    px.push_back(x);
    py.push_back(y);
  }
  // One pixel beyond the plot on each side, so a line on the frame is not cut while values outside
  // the range are.
  const Box clip{panel.plot.left - pixelScale, panel.plot.top - pixelScale,
                 panel.plot.width + 2 * pixelScale, panel.plot.height + 2 * pixelScale};
  PaintPolyline(canvas, px, py, pen.colour, pen.width * pixelScale, pen.dashes, clip);
}

// The grid, the frame, the value ticks, and the x ticks (with their
// numbers and the axis title under the last panel).
void PaintPanelAxes(Canvas& canvas, const StrengthLayout& layout, const StrengthPanel& panel,
                    bool last, double pixelScale) {
  const Box& plot = panel.plot;
  const TextMeasures m = canvas.Measures(kPlotTextFace);
  double px = 0, py = 0;
  for (double v : layout.xTicks.values) {
    // Only px is used; the value 0 just fills the call.
    PanelPoint(layout, panel, v, 0, px, py);
    canvas.Line(px, plot.top, px, plot.bottom(), kGrid, pixelScale);
    canvas.Line(px, plot.bottom(), px, plot.bottom() + 4 * pixelScale, kBlack, pixelScale);
    // Only the last panel numbers the x ticks; the panels above share them.
    if (!last) continue;
    const std::string label = TickLabel(v, layout.xTicks.decimals);
    canvas.Text(px - canvas.TextWidth(label, kPlotTextFace) / 2,
                plot.bottom() + 5 * pixelScale + m.ascent, label, kPlotTextFace, kBlack);
  }
  for (double v : panel.ticks.values) {
    // xLow only fills the call; py is what is used.
    PanelPoint(layout, panel, layout.xLow, v, px, py);
    canvas.Line(plot.left, py, plot.right(), py, kGrid, pixelScale);
    canvas.Line(plot.left - 4 * pixelScale, py, plot.left, py, kBlack, pixelScale);
    const std::string label = TickLabel(v, panel.ticks.decimals);
    canvas.Text(plot.left - 6 * pixelScale - canvas.TextWidth(label, kPlotTextFace),
                py + m.ascent / 2 - m.descent / 2, label, kPlotTextFace, kBlack);
  }
  // A darker zero line only when the panel goes below zero; otherwise the frame's bottom edge is
  // the axis.
  if (panel.low < 0) {
    PanelPoint(layout, panel, layout.xLow, 0, px, py);
    canvas.Line(plot.left, py, plot.right(), py, {120, 120, 120}, pixelScale);
  }
  // The frame goes after the grid so it lies over the grid lines' ends.
  PaintFrame(canvas, plot, kBlack, pixelScale);
  if (last) {
    const std::string title = "X (m, AP'DEN)";
    canvas.Text(plot.left + plot.width / 2 - canvas.TextWidth(title, kPlotTextFace) / 2,
                plot.bottom() + 6 * pixelScale + m.lineSpacing + m.ascent, title, kPlotTextFace,
                kBlack);
  }
}

// AP and FP as dashed lines, named in the top panel.
void PaintPerpendiculars(Canvas& canvas, const StrengthPicture& picture,
                         const StrengthLayout& layout, const StrengthPanel& panel, bool named,
                         double pixelScale) {
  const TextMeasures m = canvas.Measures(kPlotTextFace);
  const std::pair<double, const char*> ends[] = {{0.0, "AP"}, {picture.length, "FP"}};
  for (const auto& [x, name] : ends) {
    // Skips an end that lies outside the shared x range.
    if (x < layout.xLow || x > layout.xHigh) continue;
    double px = 0, py = 0;
    PanelPoint(layout, panel, x, 0, px, py);
    PaintPolyline(canvas, {px, px}, {panel.plot.top, panel.plot.bottom()}, kBlack, pixelScale,
                  {4, 2}, panel.plot);
    if (!named) continue;
    const double width = canvas.TextWidth(name, kPlotTextFace);
    // Inside the plot, beside the line: AP to its right, FP to its left.
    const double left = x == 0 ? px + 3 * pixelScale : px - 3 * pixelScale - width;
    canvas.Text(left, panel.plot.top + m.ascent + 2 * pixelScale, name, kPlotTextFace, kBlack);
  }
}

void PaintAllowables(Canvas& canvas, const StrengthPicture& picture, const StrengthLayout& layout,
                     const StrengthPanel& panel, bool shear, double pixelScale) {
  // Without sea allowables nothing is drawn, harbour included.
  if (!picture.hasSea) return;
  const struct {
    const AllowableEnvelope& e;
    bool shown;
    std::vector<double> dashes;
  } envelopes[] = {{picture.sea, true, {}}, {picture.harbour, picture.hasHarbour, kHarbourDashes}};
  for (const auto& envelope : envelopes) {
    if (!envelope.shown) continue;
    const Pen pen{"", kAllowable, 1.4, envelope.dashes};
    const AllowableEnvelope& e = envelope.e;
    // Upper and lower limits are separate curves on the envelope's own row x, never joined to each
    // other.
    PaintCurve(canvas, layout, panel, e.x, shear ? e.shearUp : e.momentUp, pen, false, pixelScale);
    PaintCurve(canvas, layout, panel, e.x, shear ? e.shearDown : e.momentDown, pen, false,
               pixelScale);
  }
}

void PaintMarks(Canvas& canvas, const StrengthPicture& picture, const StrengthLayout& layout,
                const StrengthPanel& panel, bool moment, double pixelScale) {
  const double size = 5 * pixelScale;
  for (const ExceededMark& mark : picture.exceeded) {
    // Shear marks go on the SF panel only and moment marks on the BM panel only, as PaintPanel
    // passes !shear.
    if (mark.moment != moment) continue;
    double px = 0, py = 0;
    PanelPoint(layout, panel, mark.x, mark.value, px, py);
    // Two strokes make a cross 10 pixels wide centred on the point.
    canvas.Line(px - size, py - size, px + size, py + size, kAllowable, 2 * pixelScale);
    canvas.Line(px - size, py + size, px + size, py - size, kAllowable, 2 * pixelScale);
  }
}

void PaintPanel(Canvas& canvas, const StrengthPicture& picture, const StrengthLayout& layout,
                size_t index, Quantity q, double pixelScale) {
  const StrengthPanel& panel = layout.panels[index];
  const TextMeasures m = canvas.Measures(kPlotTextFace);
  // The last panel by index takes the x numbers and axis title; only panel 0 names AP and FP.
  PaintPanelAxes(canvas, layout, panel, index + 1 == layout.panels.size(), pixelScale);
  PaintPerpendiculars(canvas, picture, layout, panel, index == 0, pixelScale);
  // Title and legend share one baseline, 4 pixels plus the descent above the plot.
  const double baseline = panel.plot.top - m.descent - 4 * pixelScale;
  canvas.Text(panel.plot.left, baseline, panel.title, kPlotTextFace, kBlack);
  PaintLegend(canvas, LegendOf(picture, q), panel.plot.right(), baseline, pixelScale);
  const std::vector<double>& xs = picture.x;
  if (q == Quantity::kLoads) {
    // The loads panel exists only for a single condition, so the front curve is the one. Weight is
    // drawn as steps held forward of each x; buoyancy as a smooth curve.
    const StrengthCurve& c = picture.curves.front();
    PaintCurve(canvas, layout, panel, xs, c.weight, {"", kWeight, 1.6, {}}, true, pixelScale);
    PaintCurve(canvas, layout, panel, xs, c.buoyancy, {"", kBuoyancy, 1.6, {}}, false, pixelScale);
    return;
  }
  const bool shear = q == Quantity::kShear;
  // The band is painted first, so allowables, curves and crosses lie over it in that order.
  if (picture.curves.size() > 1) {
    const Pen band{"", kEnvelope, 6, {}};
    PaintCurve(canvas, layout, panel, xs, shear ? picture.shearHigh : picture.momentHigh, band,
               false, pixelScale);
    PaintCurve(canvas, layout, panel, xs, shear ? picture.shearLow : picture.momentLow, band, false,
               pixelScale);
  }
  PaintAllowables(canvas, picture, layout, panel, shear, pixelScale);
  for (size_t i = 0; i < picture.curves.size(); ++i) {
    const StrengthCurve& c = picture.curves[i];
    const Pen pen = picture.curves.size() == 1 ? Pen{"", kCurve, 2, {}} : ConditionPen(i);
    PaintCurve(canvas, layout, panel, xs, shear ? c.shear : c.moment, pen, false, pixelScale);
  }
  PaintMarks(canvas, picture, layout, panel, !shear, pixelScale);
}

// The title and the notes broken to the page's width, from its top;
// returns where they end. A compared condition's note stands after its
// line sample, and so do the lines it breaks into.
double HeaderLines(Canvas& canvas, const StrengthPicture& picture, const Box& inner,
                   double pixelScale, std::vector<StrengthTextLine>& lines) {
  const TextMeasures title = canvas.Measures(kPlotTitleFace);
  const TextMeasures text = canvas.Measures(kPlotTextFace);
  double top = inner.top;
  for (const std::string& line : WrapText(canvas, picture.title, kPlotTitleFace, inner.width)) {
    // Title lines carry no sample index.
    lines.push_back({line, inner.left, top + title.ascent, true, -1});
    top += title.lineSpacing;
  }
  const bool compared = picture.curves.size() > 1;
  for (size_t i = 0; i < picture.notes.size(); ++i) {
    // When compared, the first notes are one per condition in curve order, so note i takes the
    // sample of condition i.
    const bool sample = compared && i < picture.curves.size();
    // The indent leaves room for the sample and its 6-pixel gap, which PaintStrength paints at
    // line.x - sample - 6 pixels.
    const double indent = sample ? (kLegendSample + 6) * pixelScale : 0;
    bool first = true;
    for (const std::string& line :
         WrapText(canvas, picture.notes[i], kPlotTextFace, inner.width - indent)) {
      lines.push_back({line, inner.left + indent, top + text.ascent, false,
                       sample && first ? static_cast<int>(i) : -1});
      top += text.lineSpacing;
      first = false;
    }
  }
  return top;
}

}  // namespace

StrengthLayout LayOutStrength(Canvas& canvas, const StrengthPicture& picture, const Box& page,
                              double pixelScale) {
  StrengthLayout layout;
  const double margin = kPlotMargin * pixelScale;
  const Box inner{page.left + margin, page.top + margin, page.width - 2 * margin,
                  page.height - 2 * margin};
  const TextMeasures text = canvas.Measures(kPlotTextFace);
  double top = HeaderLines(canvas, picture, inner, pixelScale, layout.header);
  // The footer from the bottom up.
  const std::vector<std::string> footer =
      WrapText(canvas, picture.footer, kPlotTextFace, inner.width);
  // The last footer line's descent touches the inner bottom; each earlier line sits one line
  // spacing higher. Three lines at spacing 14 put the first baseline 28 above the last.
  double baseline =
      inner.bottom() - text.descent - text.lineSpacing * static_cast<double>(footer.size() - 1);
  const double footerTop = baseline - text.ascent;
  for (const std::string& line : footer) {
    layout.footer.push_back({line, inner.left, baseline, false, -1});
    baseline += text.lineSpacing;
  }
  // The range always takes in 0 and the length, so AP and FP are inside even when the samples stop
  // short.
  layout.xLow = std::min(0.0, picture.x.empty() ? 0 : picture.x.front());
  layout.xHigh = std::max(picture.length, picture.x.empty() ? 0 : picture.x.back());
  // Written as a negation so a NaN end also falls back to a width of 1.
  if (!(layout.xHigh > layout.xLow)) layout.xHigh = layout.xLow + 1;
  layout.xTicks = NiceTicks(layout.xLow, layout.xHigh, 12);
  const std::vector<Quantity> quantities = Quantities(picture);
  // The widest tick label over all panels sets one left edge for every plot, keeping a given x at
  // the same pixel in each panel.
  double labelWidth = 0;
  for (Quantity q : quantities) {
    StrengthPanel panel;
    panel.title = PanelTitle(q);
    SetRange(picture, q, panel);
    for (double v : panel.ticks.values) {
      labelWidth =
          std::max(labelWidth, canvas.TextWidth(TickLabel(v, panel.ticks.decimals), kPlotTextFace));
    }
    layout.panels.push_back(panel);
  }
  // Each panel has a line above it for its title and legend; the last has
  // two below it for the x numbers and the axis title, then the footer.
  const double above = text.lineSpacing + 8 * pixelScale;
  const double below = 2 * text.lineSpacing + 10 * pixelScale;
  top += 10 * pixelScale;
  const double bottom = footerTop - 6 * pixelScale - below;
  const double gap = 12 * pixelScale;
  // What is left for the plots once the header, each panel's title line, the gaps, the x numbers
  // and the footer are taken.
  const double room = bottom - top - static_cast<double>(quantities.size()) * above -
                      gap * static_cast<double>(quantities.size() - 1);
  const double left = inner.left + labelWidth + 10 * pixelScale;
  // Keeps two digits' width free on the right.
  const double width = inner.right() - canvas.TextWidth("00", kPlotTextFace) - left;
  for (size_t i = 0; i < quantities.size(); ++i) {
    // The loads are a guide to the curves below them: a smaller panel.
    const double share = quantities[i] == Quantity::kLoads ? 0.26 : picture.loads ? 0.37 : 0.5;
    StrengthPanel& panel = layout.panels[i];
    // On a page too small the plots shrink to zero height rather than a negative one.
    panel.plot = {left, top + above, width, std::max(0.0, room * share)};
    top = panel.plot.bottom() + gap;
  }
  return layout;
}

void PanelPoint(const StrengthLayout& layout, const StrengthPanel& panel, double x, double value,
                double& px, double& py) {
  const Box& p = panel.plot;
  // Linear in both axes; y is subtracted from the bottom because canvas y grows downward. With a
  // panel from -66 to 166 over 232 pixels, value 0 lands 66 pixels above the plot's bottom.
  px = p.left + (x - layout.xLow) / (layout.xHigh - layout.xLow) * p.width;
  py = p.bottom() - (value - panel.low) / (panel.high - panel.low) * p.height;
}

void PaintStrength(Canvas& canvas, const StrengthPicture& picture, const Box& page,
                   double pixelScale) {
  canvas.Fill(page, {255, 255, 255});
  // Laid out afresh on every paint with this canvas's own text measures, so the wrapping and
  // widths match what it draws.
  const StrengthLayout layout = LayOutStrength(canvas, picture, page, pixelScale);
  const TextMeasures m = canvas.Measures(kPlotTextFace);
  for (const StrengthTextLine& line : layout.header) {
    if (line.sample >= 0) {
      // The compared conditions' notes are their legend.
      const Pen pen = ConditionPen(static_cast<size_t>(line.sample));
      const double middle = line.baseline - m.ascent / 2 + m.descent / 2;
      const double sample = kLegendSample * pixelScale;
      // Left of the indent HeaderLines kept for it.
      const double x = line.x - sample - 6 * pixelScale;
      PaintPolyline(canvas, {x, x + sample}, {middle, middle}, pen.colour, pen.width * pixelScale,
                    pen.dashes, {x - 1, middle - 10 * pixelScale, sample + 2, 20 * pixelScale});
    }
    canvas.Text(line.x, line.baseline, line.text, line.title ? kPlotTitleFace : kPlotTextFace,
                kBlack);
  }
  const std::vector<Quantity> quantities = Quantities(picture);
  // Checks both sizes, so a layout with fewer panels than quantities paints only those it has.
  for (size_t i = 0; i < quantities.size() && i < layout.panels.size(); ++i) {
    PaintPanel(canvas, picture, layout, i, quantities[i], pixelScale);
  }
  for (const StrengthTextLine& line : layout.footer) {
    canvas.Text(line.x, line.baseline, line.text, kPlotTextFace, {80, 80, 80});
  }
}

}  // namespace tarvelonda
