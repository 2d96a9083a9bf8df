// The comparison of conditions laid out and painted through a canvas, so
// that the Qt windows and files, the SVG writer and Windows' GDI+ all show
// the same picture.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/path_text.h"
#include "draw/canvas.h"
#include "draw/display_text.h"

namespace tarvelonda {

namespace {

constexpr Rgb kBlack{0, 0, 0};

std::string FileLabel(const Condition& c) {
  const std::string name = PathUtf8(PathFromUtf8(c.path).filename());
  std::string title = DisplayText(c.title);
  const size_t first = title.find_first_not_of(' ');
  title = first == std::string::npos ? ""
                                     : title.substr(first, title.find_last_not_of(' ') + 1 - first);
  return title.empty() ? name : name + "  -  " + title;
}

Rgb CurveColour(size_t i) {
  const CurveStyle style = StyleFor(i);
  return {style.red, style.green, style.blue};
}

// The legend's entries, flowing left to right in rows; returns its height.
// With `paint` false, only measures.
double Legend(Canvas& canvas, bool paint, const std::vector<Condition>& conditions, const Box& box,
              double pixelScale) {
  const TextMeasures m = canvas.Measures(kPlotTextFace);
  const double sample = kLegendSample * pixelScale, gap = 14 * pixelScale;
  double x = box.left, y = box.top;
  for (size_t i = 0; i < conditions.size(); ++i) {
    if (!conditions[i].failure.empty()) continue;  // no curve: the table says why
    const std::string label = FileLabel(conditions[i]);
    const double width = sample + 6 * pixelScale + canvas.TextWidth(label, kPlotTextFace);
    if (x > box.left && x + width > box.right()) {
      x = box.left;
      y += m.lineSpacing;
    }
    if (paint) {
      const double middle = y + m.height() / 2;
      PaintPolyline(canvas, {x, x + sample}, {middle, middle}, CurveColour(i), 1.6 * pixelScale,
                    StyleFor(i).dashes,
                    {x - 1, middle - 10 * pixelScale, sample + 2, 20 * pixelScale});
      canvas.Text(x + sample + 6 * pixelScale, y + m.ascent, label, kPlotTextFace, kBlack);
    }
    x += width + gap;
  }
  return conditions.empty() ? 0 : y - box.top + m.lineSpacing;
}

// The text cut at its end, with "...", to fit `width`.
std::string Elided(Canvas& canvas, std::string text, double width) {
  if (canvas.TextWidth(text, kPlotTextFace) <= width) return text;
  while (!text.empty() && canvas.TextWidth(text + "...", kPlotTextFace) > width) {
    // Whole UTF-8 characters: continuation bytes go with their lead byte.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
      text.pop_back();
    }
    if (!text.empty()) text.pop_back();
  }
  return text + "...";
}

// The condition table as text rows under the plot (pictures, and the
// Windows window). Every column shows: a table wider than the box cuts its
// titles to fit, and a failed task's message, which stands across the
// columns after its file name, is cut at the box's edge.
void PaintTable(Canvas& canvas, const std::vector<Condition>& conditions, const Box& box,
                double pixelScale) {
  const auto table = ConditionTable(conditions);
  const TextMeasures m = canvas.Measures(kPlotTextFace);
  const double gap = 12 * pixelScale;
  const size_t columns = table[0].size();
  std::vector<double> widths(columns, 0);
  for (const auto& row : table) {
    // A failed task's message stands across the columns: it widens none.
    const size_t measured = row.size() < columns ? 1 : row.size();
    for (size_t k = 0; k < measured; ++k) {
      widths[k] = std::max(widths[k], canvas.TextWidth(DisplayText(row[k]), kPlotTextFace));
    }
  }
  double total = gap * static_cast<double>(columns - 1);
  for (double w : widths) total += w;
  if (total > box.width) widths[1] = std::max(0.0, widths[1] - (total - box.width));
  double y = box.top;
  for (size_t r = 0; r < table.size(); ++r) {
    const bool failed = table[r].size() < columns;
    double x = box.left;
    for (size_t k = 0; k < table[r].size(); ++k) {
      const bool across = failed && k + 1 == table[r].size();
      const double room = across ? box.right() - x : widths[k];
      canvas.Text(x, y + m.ascent, Elided(canvas, DisplayText(table[r][k]), room), kPlotTextFace,
                  r == 0   ? Rgb{80, 80, 80}
                  : across ? Rgb{200, 0, 0}
                           : kBlack);
      x += widths[k] + gap;
    }
    y += m.lineSpacing;
  }
}

// The grid, the ticks and their numbers, the frame and the axes' titles.
void PaintComparisonAxes(Canvas& canvas, const ComparisonLayout& layout, double pixelScale) {
  const Box& plot = layout.plot;
  const TextMeasures m = canvas.Measures(kPlotTextFace);
  std::vector<AxisTick> xTicks, qTicks;
  double px = 0, py = 0;
  for (double v : layout.xTicks.values) {
    ComparisonPoint(layout, v, 0, px, py);
    xTicks.push_back({px, TickLabel(v, layout.xTicks.decimals)});
  }
  for (double v : layout.qTicks.values) {
    ComparisonPoint(layout, layout.scale.xLow, v, px, py);
    qTicks.push_back({py, TickLabel(v, layout.qTicks.decimals)});
  }
  PaintAxes(canvas, plot, xTicks, qTicks, "X (m, AP'DEN)", "Q (t/m)",
            {kPlotTextFace, kBlack, {225, 225, 225}, 3}, pixelScale);
  PaintFrame(canvas, plot, kBlack, pixelScale);
  // The axis q = 0 and AP, where they fall inside.
  if (layout.scale.qLow < 0) {
    ComparisonPoint(layout, 0, 0, px, py);
    canvas.Line(plot.left, py, plot.right(), py, {120, 120, 120}, pixelScale);
  }
  if (layout.scale.xLow <= 0 && 0 <= layout.scale.xHigh) {
    ComparisonPoint(layout, 0, 0, px, py);
    PaintPolyline(canvas, {px, px}, {plot.top, plot.bottom()}, kBlack, pixelScale, {4, 2}, plot);
    canvas.Text(px + 3 * pixelScale, plot.top + m.ascent + 2 * pixelScale, "AP", kPlotTextFace,
                kBlack);
  }
}

}  // namespace

void PaintPolyline(Canvas& canvas, const std::vector<double>& x, const std::vector<double>& y,
                   Rgb colour, double width, const std::vector<double>& dashes, const Box& clip) {
  double pattern = 0;
  for (double d : dashes) pattern += d * width;
  size_t dash = 0;
  double left = dashes.empty() ? 0 : dashes[0] * width;  // of the current dash or gap
  for (size_t j = 1; j < x.size() && j < y.size(); ++j) {
    const double dx = x[j] - x[j - 1], dy = y[j] - y[j - 1];
    const double length = std::hypot(dx, dy);
    if (!(length > 0)) continue;
    double done = 0;
    while (done < length) {
      const double step =
          dashes.empty() || !(pattern > 0) ? length - done : std::min(left, length - done);
      if (dashes.empty() || dash % 2 == 0) {
        double x1 = x[j - 1] + dx * done / length, y1 = y[j - 1] + dy * done / length;
        double x2 = x[j - 1] + dx * (done + step) / length,
               y2 = y[j - 1] + dy * (done + step) / length;
        if (ClipToBox(x1, y1, x2, y2, clip)) canvas.Line(x1, y1, x2, y2, colour, width);
      }
      done += step;
      if (!dashes.empty() && pattern > 0) {
        left -= step;
        if (left <= 1e-9) {
          dash = (dash + 1) % dashes.size();
          left = dashes[dash] * width;
        }
      }
    }
  }
}

ComparisonLayout LayOutComparison(Canvas& canvas, const std::vector<Condition>& conditions,
                                  const Box& page, double pixelScale, bool withTable) {
  ComparisonLayout layout;
  layout.scale = ScaleFor(conditions);
  const double margin = kPlotMargin * pixelScale;
  const Box inner{page.left + margin, page.top + margin, page.width - 2 * margin,
                  page.height - 2 * margin};
  const TextMeasures title = canvas.Measures(kPlotTitleFace);
  layout.titleX = inner.left;
  layout.titleBaseline = inner.top + title.ascent;
  double top = inner.top + title.lineSpacing + 4 * pixelScale;
  layout.legend = {inner.left, top, inner.width, 0};
  layout.legend.height = Legend(canvas, false, conditions, layout.legend, pixelScale);
  top = layout.legend.bottom() + 8 * pixelScale;
  double bottom = inner.bottom();
  const TextMeasures text = canvas.Measures(kPlotTextFace);
  if (withTable) {
    const double tableHeight = text.lineSpacing * static_cast<double>(conditions.size() + 1);
    layout.table = {inner.left, bottom - tableHeight, inner.width, tableHeight};
    bottom = layout.table.top - 10 * pixelScale;
  }
  layout.xTicks = NiceTicks(layout.scale.xLow, layout.scale.xHigh, 10);
  layout.qTicks = NiceTicks(layout.scale.qLow, layout.scale.qHigh, 6);
  double labelWidth = canvas.TextWidth("Q (t/m)", kPlotTextFace);
  for (double v : layout.qTicks.values) {
    labelWidth =
        std::max(labelWidth, canvas.TextWidth(TickLabel(v, layout.qTicks.decimals), kPlotTextFace));
  }
  // Room for the unit above the axis, the labels beside it, and two lines
  // below: the tick labels and the axis title.
  layout.plot = {
      inner.left + labelWidth + 8 * pixelScale, top + text.lineSpacing,
      inner.width - labelWidth - 8 * pixelScale - canvas.TextWidth("0000", kPlotTextFace),
      bottom - top - text.lineSpacing * 3.5};
  return layout;
}

void ComparisonPoint(const ComparisonLayout& layout, double x, double q, double& px, double& py) {
  const CompareScale& s = layout.scale;
  const Box& p = layout.plot;
  px = p.left + (x - s.xLow) / (s.xHigh - s.xLow) * p.width;
  py = p.bottom() - (q - s.qLow) / (s.qHigh - s.qLow) * p.height;
}

void PaintComparison(Canvas& canvas, const std::vector<Condition>& conditions, const Box& page,
                     double pixelScale, bool withTable) {
  canvas.Fill(page, {255, 255, 255});
  const ComparisonLayout layout = LayOutComparison(canvas, conditions, page, pixelScale, withTable);
  canvas.Text(layout.titleX, layout.titleBaseline, ComparisonTitle(conditions), kPlotTitleFace,
              kBlack);
  Legend(canvas, true, conditions, layout.legend, pixelScale);
  PaintComparisonAxes(canvas, layout, pixelScale);
  // The curves, cut to the plot.
  const Box clip{layout.plot.left - pixelScale, layout.plot.top - pixelScale,
                 layout.plot.width + 2 * pixelScale, layout.plot.height + 2 * pixelScale};
  for (size_t i = 0; i < conditions.size(); ++i) {
    const Condition& c = conditions[i];
    std::vector<double> px(c.x.size()), py(c.x.size());
    for (size_t j = 0; j < c.x.size() && j < c.q.size(); ++j) {
      ComparisonPoint(layout, c.x[j], c.q[j], px[j], py[j]);
    }
    PaintPolyline(canvas, px, py, CurveColour(i), 1.6 * pixelScale, StyleFor(i).dashes, clip);
  }
  if (withTable) PaintTable(canvas, conditions, layout.table, pixelScale);
}

}  // namespace tarvelonda
