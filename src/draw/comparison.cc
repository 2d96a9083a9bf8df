/*
 * Works out what the comparison of conditions shows, with no toolkit: one scale over every curve,
 * round tick steps and their labels, intensities interpolated at the pointer, the readout text,
 * the condition table and its tab-separated form, the title, and each curve's style.
 * ConditionTable builds rows that TableText turns into text; a failed task gives a row of two
 * cells, which TableText keeps as text. The functions share no state; StyleFor reads only constant
 * tables.
 */
#include "draw/comparison.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

#include "base/figures.h"
#include "base/format.h"
#include "base/path_text.h"
#include "draw/display_text.h"

namespace tarvelonda {

CompareScale ScaleFor(const std::vector<Condition>& conditions) {
  // x starts at +/-HUGE_VAL so the first station replaces it; q starts at 0 and 0, so the q range
  // always takes in 0.
  CompareScale s{HUGE_VAL, -HUGE_VAL, 0, 0};
  for (const Condition& c : conditions) {
    for (double x : c.x) {
      s.xLow = std::min(s.xLow, x);
      s.xHigh = std::max(s.xHigh, x);
    }
    for (double q : c.q) {
      s.qLow = std::min(s.qLow, q);
      s.qHigh = std::max(s.qHigh, q);
    }
  }
  // No stations, or all at one x, would leave no width. For example, all stations at 5 give 4..6,
  // and no stations (xLow still infinite) give -1..1.
  if (!(s.xLow < s.xHigh)) {
    const double middle = std::isfinite(s.xLow) ? s.xLow : 0;
    s.xLow = middle - 1;
    s.xHigh = middle + 1;
  }
  if (!(s.qLow < s.qHigh)) s.qHigh = s.qLow + 1;
  // Five per cent of room above the highest value: q 0..40 becomes 0..42.
  s.qHigh += 0.05 * (s.qHigh - s.qLow);
  return s;
}

Ticks NiceTicks(double low, double high, int wanted) {
  Ticks t;
  // An empty, inverted or non-finite range gives no ticks at all.
  if (!(high > low) || wanted < 1 || !std::isfinite(high - low)) return t;
  const double rough = (high - low) / wanted;
  // Worked example, 0..42 with 6 wanted: rough is 7 and power is 1. The log distances of 1, 2, 5
  // and 10 from 7 are 1.95, 1.25, 0.34 and 0.36, so the step is 5 and the ticks are 0, 5, ... 40.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // Of 1, 2, 5 and 10 times the power, the step nearest the rough one.
  double step = power;
  for (double m : {2.0, 5.0, 10.0}) {
    // Candidates are compared by ratio (log distance), not by difference.
    if (std::fabs(std::log(m * power / rough)) < std::fabs(std::log(step / rough)))
      step = m * power;
  }
  // Only as many decimals as the step needs: step 0.2 gives floor(-0.70) = -1, so 1 decimal; steps
  // of 1 or more give 0.
  t.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  // The 1e-9 tolerances keep a tick that falls on low or high despite rounding; near-zero values
  // are snapped to 0 so no "-0" label shows.
  for (double v = std::ceil(low / step - 1e-9) * step; v <= high + step * 1e-9; v += step) {
    t.values.push_back(std::fabs(v) < step * 1e-9 ? 0 : v);
  }
  return t;
}

std::string TickLabel(double value, int decimals) {
  std::string text = FormatPlain(value, decimals);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::optional<double> Interpolate(const std::vector<double>& x, const std::vector<double>& q,
                                  double at) {
  if (x.empty() || !std::isfinite(at)) return std::nullopt;
  // Stations may run either way; the range comes from the first and last station only.
  const bool rising = x.front() <= x.back();
  const double low = rising ? x.front() : x.back(), high = rising ? x.back() : x.front();
  if (at < low || at > high) return std::nullopt;
  for (size_t j = 0; j + 1 < x.size(); ++j) {
    const double a = x[j], b = x[j + 1];
    // Skips segments whose ends do not both lie around `at`. Example: x {0,10}, q {1,2}, at 4
    // gives 1.4.
    if ((at - a) * (at - b) > 0) continue;
    // A zero-length segment takes its first value and avoids dividing by zero.
    if (a == b) return q[j];
    return q[j] + (q[j + 1] - q[j]) * (at - a) / (b - a);
  }
  return q.back();
}

std::pair<double, double> Highest(const Condition& c) { return HighestIntensity(c.x, c.q); }

namespace {

// The condition table's numbers start with its third column (TOPLAM YUK).
constexpr size_t kFirstNumberColumn = 2;

std::string FileName(const std::string& path) { return PathUtf8(PathFromUtf8(path).filename()); }

// The figures of a condition that calculated, as the table of columns
// reads them.
TaskFigures FiguresOf(const Condition& c) {
  TaskFigures f;
  f.title = c.title;
  // Only conditions without a failure reach here (ConditionTable skips the others).
  f.calculated = true;
  f.total = c.total;
  f.curveCentre = c.curveCentre;
  f.loadsCentre = c.loadsCentre;
  std::tie(f.highest, f.highestAt) = Highest(c);
  f.stations = c.x.size();
  f.warnings = c.warnings;
  return f;
}

}  // namespace

std::string CompareReadout(const std::vector<Condition>& conditions, double at) {
  std::string text = "X = " + FormatPlain(at, 3) + " m (KESITLER ARASI DOGRUSAL ARA DEGER)";
  for (const Condition& c : conditions) {
    // Failed conditions have no curve, so they get no line.
    if (!c.failure.empty()) continue;
    const std::optional<double> q = Interpolate(c.x, c.q, at);
    text += "\n" + FileName(c.path) + ": " + (q ? FormatPlain(*q, 2) + " t/m" : "-");
  }
  return text;
}

std::vector<std::vector<std::string>> ConditionTable(const std::vector<Condition>& conditions) {
  const std::vector<FigureColumn> columns = TableColumns();
  std::vector<std::vector<std::string>> table = {{"DOSYA", "BASLIK"}};
  for (const FigureColumn& column : columns) table[0].emplace_back(column.tableName);
  for (const Condition& c : conditions) {
    if (!c.failure.empty()) {
      // The short row: the file, then the message in the title's cell.
      table.push_back({FileName(c.path), "HATA: " + DisplayText(c.failure)});
      continue;
    }
    const TaskFigures figures = FiguresOf(c);
    table.push_back({FileName(c.path), DisplayText(c.title)});
    for (const FigureColumn& column : columns) {
      table.back().push_back(FigureText(column, figures));
    }
  }
  return table;
}

std::string TableText(const std::vector<std::vector<std::string>>& table,
                      const CsvDialect& dialect) {
  std::string text;
  for (size_t r = 0; r < table.size(); ++r) {
    const auto& row = table[r];
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      // Only data rows as wide as the header get numbers, so a failed task's message stays text.
      const bool number = r > 0 && i >= kFirstNumberColumn && row.size() == table[0].size();
      const std::string cell = number ? DialectNumber(row[i], dialect) : InertText(row[i], dialect);
      // A tab or line end inside a cell would split it.
      for (char c : cell) text += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
    text += '\n';
  }
  return text;
}

std::string ComparisonTitle(const std::vector<Condition>& conditions) {
  const auto failed = std::count_if(conditions.begin(), conditions.end(),
                                    [](const Condition& c) { return !c.failure.empty(); });
  std::string title = "AMBAR / TANK YUKU DAGILIMLARI - " +
                      std::to_string(conditions.size() - static_cast<size_t>(failed)) +
                      " KOSUL AYNI OLCEKTE";
  if (failed > 0) title += ", " + std::to_string(failed) + " GOREV HESAPLANAMADI (TABLODA)";
  return title;
}

CurveStyle StyleFor(size_t i) {
  // Colours that stay apart on screen, and dash patterns that stay apart
  // in black and white; the two cycles have no common factor, so the
  // first 56 conditions all differ in both together.
  static const int kColours[7][3] = {{0, 0, 200},   {200, 0, 0},   {0, 140, 0}, {200, 100, 0},
                                     {140, 0, 160}, {0, 140, 160}, {90, 90, 90}};
  static const std::vector<std::vector<double>> kDashes = {
      {}, {6, 3}, {1, 3}, {6, 3, 1, 3}, {12, 4}, {3, 3}, {12, 3, 1, 3, 1, 3}, {2, 6}};
  // Colour and dash cycle separately: i = 7 takes colour 0 with the eighth dash pattern.
  const int* rgb = kColours[i % 7];
  return {rgb[0], rgb[1], rgb[2], kDashes[i % kDashes.size()]};
}

}  // namespace tarvelonda
