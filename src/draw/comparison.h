// Loading conditions side by side: what the comparison shows, free of the
// toolkit. One scale for every curve, axis ticks at round numbers, the
// table of the conditions, and the values under the pointer interpolated
// between stations.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/spreadsheet.h"

namespace tarvelonda {

// One condition: a task calculated, with what the table and the legend
// say of it; or a task that could not be calculated, with why.
struct Condition {
  std::string path;          // the task file, in full, as UTF-8 (PathFromUtf8 makes the path)
  std::string title;         // 8-bit, as the task file holds it
  std::vector<double> x, q;  // stations, m, and intensities, t/m
  double total = 0;          // t
  double curveCentre = 0;    // m
  double loadsCentre = 0;    // m
  size_t warnings = 0;
  std::string failure;  // the message of a task that failed, or empty
};

// The range every curve fits in: x over all stations, q from the lowest
// value (or 0) to the highest, a little room above.
struct CompareScale {
  double xLow = 0, xHigh = 1, qLow = 0, qHigh = 1;
};
CompareScale ScaleFor(const std::vector<Condition>& conditions);

// Tick values at round steps (1, 2 or 5 times a power of ten) from low to
// high, about `wanted` of them, and the decimals their labels need.
struct Ticks {
  std::vector<double> values;
  int decimals = 0;
};
Ticks NiceTicks(double low, double high, int wanted);
// A tick's number as its label shows it: "-40", "0.2".
std::string TickLabel(double value, int decimals);

// The intensity at `at` on the straight line between the two stations
// around it; nothing outside the curve's first and last station.
std::optional<double> Interpolate(const std::vector<double>& x, const std::vector<double>& q,
                                  double at);

// The largest intensity and where it is (the first station that has it).
std::pair<double, double> Highest(const Condition& c);

// What the pointer reads at `at`: the position, then one line per
// calculated condition with its interpolated intensity (or "-" outside
// its curve).
std::string CompareReadout(const std::vector<Condition>& conditions, double at);

// The table of the conditions: a header row, then one row per condition:
// file, title, total, the two centres of gravity, the largest intensity
// and its x, the station count, the warnings. A task that failed has a
// shorter row: its file, then "HATA: " and its message, which stands
// across the other columns.
std::vector<std::vector<std::string>> ConditionTable(const std::vector<Condition>& conditions);

// The condition table as tab-separated text, for the clipboard and
// spreadsheets. In a spreadsheet's dialect its numbers (the columns from
// the third on) take the dialect's decimal separator, and its texts are
// made inert (InertText).
std::string TableText(const std::vector<std::vector<std::string>>& table,
                      const CsvDialect& dialect = kRfc4180Csv);

// The title over the comparison: how many conditions it shows, and how
// many tasks failed (they stand in the table).
std::string ComparisonTitle(const std::vector<Condition>& conditions);

// How the i-th condition is drawn: a palette colour (RGB) and a dash
// pattern (lengths of dash and gap in line widths, empty for solid), so
// that curves stay apart in colour and in black and white.
struct CurveStyle {
  int red = 0, green = 0, blue = 0;
  std::vector<double> dashes;
};
CurveStyle StyleFor(size_t i);

}  // namespace tarvelonda
