// The figures of one evaluated task and the one table of columns that
// shows them: the batch line, the batch summary's CSV and the comparison
// table each take their columns, names and number formats from here, so
// that a figure means the same in every view.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tarvelonda {

struct TaskFigures {
  std::string title;        // the task's, 8-bit as its file holds it; empty when unread
  bool calculated = false;  // the figures of the result below hold only when true
  double total = 0;         // t
  double curveCentre = 0;   // the corrected curve's centre of gravity, m
  // The loads' own centre of gravity, m; not a number when the weights
  // add up to 0.
  double loadsCentre = std::numeric_limits<double>::quiet_NaN();
  double highest = 0, highestAt = 0;  // the largest intensity, t/m, and its x, m
  size_t stations = 0;
  long passes = 0;      // correction passes
  size_t warnings = 0;  // the findings of level UYARI, also for a task that failed
  // A strength run's figures; those below hold only when `strength` is true.
  bool strength = false;
  double draughtAft = 0, draughtFore = 0;  // at AP and FP, m
  double displacement = 0, lcb = 0;        // t, m from AP
  // The extremes of largest magnitude with their sign, and their x.
  double shearExtreme = 0, shearExtremeAt = 0;    // t, m
  double momentExtreme = 0, momentExtremeAt = 0;  // t m, m
  // The largest shares of the sea allowables along the length, in %;
  // without allowables there are none.
  bool allowables = false;
  double shearPercent = 0, momentPercent = 0;
  bool exceeded = false;  // some allowable, sea or harbour, exceeded
};

// The largest intensity and where it is (the first station that has it);
// {0, 0} for no stations.
std::pair<double, double> HighestIntensity(const std::vector<double>& x,
                                           const std::vector<double>& q);

enum class Figure {
  kTotal,
  kStations,
  kCurveCentre,
  kLoadsCentre,
  kHighest,
  kHighestAt,
  kPasses,
  kWarnings,
  // A strength run's, in the summary only.
  kDraughtAft,
  kDraughtFore,
  kDisplacement,
  kLcb,
  kShearExtreme,
  kShearExtremeAt,
  kMomentExtreme,
  kMomentExtremeAt,
  kShearPercent,
  kMomentPercent,
  kLimitStatus,  // a word, not a number
};

// One figure as every view shows it. A view that does not show the figure
// has no name for it.
struct FigureColumn {
  Figure figure;
  const char* summaryName;  // the summary CSV's header
  const char* lineName;     // the batch line's, as the help text lists it
  int lineWidth;            // the batch line's column, right-aligned
  const char* tableName;    // the comparison table's header
  int decimals;             // in the batch line and the table; -1 for a count
};

// The columns in the order of the summary CSV and the batch line, without
// a strength run's.
std::span<const FigureColumn> FigureColumns();

// The summary CSV's columns: FigureColumns, then with `strength` a
// strength run's figures after them.
std::span<const FigureColumn> SummaryColumns(bool strength);

// The comparison table's columns, in its own order (the station count
// after the largest intensity, as its pictures have always shown it).
std::vector<FigureColumn> TableColumns();

// The figure's value; nothing when the task did not give it (a result's
// figure of a task that failed) or when it is not a number.
std::optional<double> FigureValue(const FigureColumn& column, const TaskFigures& figures);

// The words of a figure that is no number (SINIR_DURUMU: "UYGUN",
// "ASILDI", or empty without allowables); empty for every other figure.
std::string FigureWord(const FigureColumn& column, const TaskFigures& figures);

// The figure as the batch line and the table write it: rounded to the
// column's decimals, a count whole, "-" where FigureValue gives nothing.
std::string FigureText(const FigureColumn& column, const TaskFigures& figures);

}  // namespace tarvelonda
