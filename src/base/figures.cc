/*
 * Holds the one table of figure columns and turns a task's figures into the value, word or text
 * each view shows. kColumns names every figure once, with a name per view or null where that view
 * leaves it out. Its first kPlainColumns entries serve the batch line and the plain summary, the
 * whole table a strength run's summary, and kTableOrder picks and reorders entries for the
 * comparison table. FigureValue reads the field for a column, hands strength figures to
 * StrengthValue, and gives nothing for a result figure of a task that did not calculate or for a
 * value that is not finite; FigureText and FigureWord build on it.
 */
#include "base/figures.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"

namespace tarvelonda {

namespace {

// Each entry holds the figure, the summary CSV header, the batch line name and width, the table
// header and the decimals. The entry order is the summary CSV's and the batch line's.
constexpr FigureColumn kColumns[] = {
    {Figure::kTotal, "TOPLAM_YUK_T", "TOPLAM_YUK(t)", 12, "TOPLAM YUK (t)", 2},
    {Figure::kStations, "KESIT_SAYISI", "KESIT_SAYISI", 5, "KESIT SAYISI", -1},
    {Figure::kCurveCentre, "EGRI_AGIRLIK_MERKEZI_M", "AGIRLIK_MERKEZI(m)", 11,
     "EGRININ AG. MERKEZI (m)", 3},
    {Figure::kLoadsCentre, "YUKLERIN_AGIRLIK_MERKEZI_M", nullptr, 0, "YUKLERIN AG. MERKEZI (m)", 3},
    {Figure::kHighest, "EN_BUYUK_YUK_T_M", nullptr, 0, "EN BUYUK YUK (t/m)", 2},
    {Figure::kHighestAt, "EN_BUYUK_YUK_X_M", nullptr, 0, "YERI (m)", 3},
    {Figure::kPasses, "DUZELTME_GECISI", "DUZELTME_GECISI", 7, nullptr, -1},
    {Figure::kWarnings, "UYARI_SAYISI", nullptr, 0, "UYARI", -1},
    // The plain summary ends here; a strength run's goes on.
    {Figure::kDraughtAft, "KIC_DRAFT_M", nullptr, 0, nullptr, 3},
    {Figure::kDraughtFore, "BAS_DRAFT_M", nullptr, 0, nullptr, 3},
    {Figure::kDisplacement, "DEPLASMAN_T", nullptr, 0, nullptr, 2},
    {Figure::kLcb, "LCB_M", nullptr, 0, nullptr, 3},
    {Figure::kShearExtreme, "EN_BUYUK_KESME_T", nullptr, 0, nullptr, 1},
    {Figure::kShearExtremeAt, "EN_BUYUK_KESME_X_M", nullptr, 0, nullptr, 3},
    {Figure::kMomentExtreme, "EN_BUYUK_MOMENT_TM", nullptr, 0, nullptr, 1},
    {Figure::kMomentExtremeAt, "EN_BUYUK_MOMENT_X_M", nullptr, 0, nullptr, 3},
    {Figure::kShearPercent, "EN_BUYUK_KESME_YUZDE", nullptr, 0, nullptr, 1},
    {Figure::kMomentPercent, "EN_BUYUK_MOMENT_YUZDE", nullptr, 0, nullptr, 1},
    {Figure::kLimitStatus, "SINIR_DURUMU", nullptr, 0, nullptr, -1},
};
// This counts the entries up to and including kWarnings. A plain column added before the strength
// ones needs this raised, or it lands among the strength columns.
constexpr size_t kPlainColumns = 8;

// kPasses has no table name and is left out; kStations comes after kHighestAt here rather than
// second.
constexpr Figure kTableOrder[] = {Figure::kTotal,   Figure::kCurveCentre, Figure::kLoadsCentre,
                                  Figure::kHighest, Figure::kHighestAt,   Figure::kStations,
                                  Figure::kWarnings};

// A strength run's figure, known once its condition floated, whether or
// not the load distribution calculated.
std::optional<double> StrengthValue(Figure figure, const TaskFigures& f) {
  // A task that is not a strength run gives none of these figures, whatever its fields hold.
  if (!f.strength) return std::nullopt;
  double value = 0;
  switch (figure) {
    case Figure::kDraughtAft:
      value = f.draughtAft;
      break;
    case Figure::kDraughtFore:
      value = f.draughtFore;
      break;
    case Figure::kDisplacement:
      value = f.displacement;
      break;
    case Figure::kLcb:
      value = f.lcb;
      break;
    case Figure::kShearExtreme:
      value = f.shearExtreme;
      break;
    case Figure::kShearExtremeAt:
      value = f.shearExtremeAt;
      break;
    case Figure::kMomentExtreme:
      value = f.momentExtreme;
      break;
    case Figure::kMomentExtremeAt:
      value = f.momentExtremeAt;
      break;
    case Figure::kShearPercent:
    case Figure::kMomentPercent:
      // The percentages exist only with allowables, so they stay empty even for a floated strength
      // condition without them.
      if (!f.allowables) return std::nullopt;
      value = figure == Figure::kShearPercent ? f.shearPercent : f.momentPercent;
      break;
    default:
      return std::nullopt;
  }
  // A NaN or infinite result is shown as missing rather than written as a number.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::pair<double, double> HighestIntensity(const std::vector<double>& x,
                                           const std::vector<double>& q) {
  // x is indexed at q's position, so it must be at least as long as q. max_element returns the
  // first of equal maxima: q = {2, 5, 5}, x = {0, 1, 2} gives {5, 1}.
  if (q.empty()) return {0, 0};
  const auto high = std::max_element(q.begin(), q.end());
  return {*high, x[static_cast<size_t>(high - q.begin())]};
}

std::span<const FigureColumn> FigureColumns() {
  return std::span<const FigureColumn>(kColumns).first(kPlainColumns);
}

std::span<const FigureColumn> SummaryColumns(bool strength) {
  return strength ? std::span<const FigureColumn>(kColumns) : FigureColumns();
}

std::vector<FigureColumn> TableColumns() {
  std::vector<FigureColumn> columns;
  for (Figure figure : kTableOrder) {
    // Each figure appears once in kColumns, so every figure in kTableOrder adds exactly one
    // column.
    for (const FigureColumn& c : kColumns) {
      if (c.figure == figure) columns.push_back(c);
    }
  }
  return columns;
}

std::optional<double> FigureValue(const FigureColumn& column, const TaskFigures& f) {
  double value = 0;
  switch (column.figure) {
    // This returns before the `calculated` check below, so a failed task still reports its
    // warnings.
    case Figure::kWarnings:
      // Known once the task was read, whether or not it calculated.
      return static_cast<double>(f.warnings);
    case Figure::kTotal:
      value = f.total;
      break;
    case Figure::kStations:
      value = static_cast<double>(f.stations);
      break;
    case Figure::kCurveCentre:
      value = f.curveCentre;
      break;
    case Figure::kLoadsCentre:
      value = f.loadsCentre;
      break;
    case Figure::kHighest:
      value = f.highest;
      break;
    case Figure::kHighestAt:
      value = f.highestAt;
      break;
    case Figure::kPasses:
      value = static_cast<double>(f.passes);
      break;
    default:
      // Strength figures skip the `calculated` check, since they hold once the condition floated.
      return StrengthValue(column.figure, f);
  }
  // The result figures of a task that failed are withheld, even though their fields may hold
  // defaults such as 0.
  if (!f.calculated || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string FigureWord(const FigureColumn& column, const TaskFigures& f) {
  // Only SINIR_DURUMU of a strength run with allowables gets a word; every other case is empty.
  if (column.figure != Figure::kLimitStatus || !f.strength || !f.allowables) return {};
  return f.exceeded ? "ASILDI" : "UYGUN";
}

std::string FigureText(const FigureColumn& column, const TaskFigures& figures) {
  const std::optional<double> value = FigureValue(column, figures);
  if (!value) return "-";
  // Counts print whole: 41 stations give "41", not "41.0".
  if (column.decimals < 0) return std::to_string(static_cast<long long>(*value));
  // Ties round away from zero: a total of 1234.565 stored exactly at the tie would give "1234.57".
  return FormatPlain(*value, column.decimals);
}

}  // namespace tarvelonda
