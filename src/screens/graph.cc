/*
 * Draws a distribution on the graph window. It scales the window from the extreme values, draws a
 * base axis and a second axis, joins the points into a curve and drops an ordinate from each, then
 * labels the curve. Before pausing for Enter and clearing the window, it hands the values to the
 * screens.
 */
#include "screens/graph.h"

#include <cmath>

namespace tarvelonda {

namespace {
constexpr Window kWin = Window::Form2_GRAFIK;

// DrawLine takes floats, so values are narrowed: 4.2 arrives as 4.19999981.
float F(double v) { return static_cast<float>(v); }
}  // namespace

void WaitForEnter(Screens& screens) {
  screens.AskText("DEVAM ETMEK ICIN 'ENTER' TUSUNA BASIN", "DEVAM BOLUMU", "", 4000, 8500);
}

void DrawDistributionGraph(Screens& screens, const std::vector<double>& x,
                           const std::vector<double>& y, const std::string& caption) {
  // x must hold at least one value, since x[n - 1] is read; y is read at the same indices.
  const size_t n = x.size();
  const double plotLength = x[n - 1] - x[0];
  double yMax = y[0];
  for (size_t j = 1; j < n; ++j) {
    if (y[j] > yMax) yMax = y[j];
  }
  // The first value takes part in yMax but not in yMin.
  double yMin = 0;
  for (size_t j = 1; j < n; ++j) {
    if (y[j] < yMin) yMin = y[j];
  }
  // The extent is the larger magnitude: for y {2, -4, 3}, yMax 3 and yMin -4 give 4.
  double yExtent = std::fabs(yMax);
  if (std::fabs(yMin) > yExtent) yExtent = std::fabs(yMin);

  screens.Show(kWin);
  screens.Clear(kWin);
  screens.SetFontSize(kWin, 8);
  screens.SetFontName(kWin, "Times New Roman");
  screens.SetForeColour(kWin, kDarkBlue);
  // For x 0..20 and extent 4, the scale runs from -10 to 30 across and from 5 down to -1.4.
  screens.SetUserScale(kWin, -0.5 * plotLength, 1.25 * yExtent, 1.5 * plotLength, -0.35 * yExtent);

  screens.SetDrawWidth(kWin, 2);
  screens.DrawLine(kWin, F(x[0]), 0, F(1.05 * x[n - 1]), 0, kBlue);
  // The far end's x is 1.05 times the first station: upright only when the
  // first station is at 0.
  screens.DrawLine(kWin, F(x[0]), 0, F(1.05 * x[0]), F(1.05 * yExtent), kBlue);

  screens.SetDrawWidth(kWin, 1);
  screens.SetCaption(kWin, caption);
  for (size_t j = 0; j + 1 < n; ++j) {
    screens.DrawLine(kWin, F(x[j]), F(y[j]), F(x[j + 1]), F(y[j + 1]), kDarkRed);
  }
  for (size_t j = 0; j < n; ++j) {
    screens.DrawLine(kWin, F(x[j]), 0, F(x[j]), F(y[j]), kDarkRed);
  }

  screens.SetTextPosition(kWin, F(-0.4 * plotLength), F(1.3 * yExtent));
  screens.PrintText(kWin, caption);
  screens.SetTextPosition(kWin, 0, F(-1.15 * yExtent));
  screens.SetFontSize(kWin, 12);
  screens.PrintText(kWin, "AP");
  // Described before the pause, so a screen that keeps pictures sees the finished graph before the
  // clear below.
  screens.DescribeCurve(x, y, caption);

  WaitForEnter(screens);
  screens.Clear(kWin);
}

}  // namespace tarvelonda
