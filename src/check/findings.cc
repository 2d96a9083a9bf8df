#include "check/findings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/format.h"
#include "check/line_causes.h"

namespace tarvelonda {

namespace {

// The curve's centre of gravity may lie this share of the calculation
// length away from the loads' own.
constexpr double kCentreTolerance = 0.001;

// Station updates (sampling and correction) that the search for a better
// station count may spend in all: a few tenths of a second at most.
// Candidates beyond it are not tried, and the warning says how far it got.
constexpr long long kSearchBudget = 200000000LL;

// The part of [a, b] that lies outside [lo, hi], as a share of b - a.
double ShareOutside(double a, double b, double lo, double hi) {
  const double inside = std::max(0.0, std::min(b, hi) - std::max(a, lo));
  return (b - a - inside) / (b - a);
}

void CheckLoad(const TaskData& task, size_t i, double spacing, std::vector<Finding>& out) {
  const LoadItem& load = task.loads[i];
  const int k = static_cast<int>(i);
  const double lo = std::min(task.rangeStart, task.rangeEnd);
  const double hi = std::max(task.rangeStart, task.rangeEnd);
  // Texts for a warning, built only when one is given.
  const auto extent = [&] {
    return " (" + FormatPlain(load.start, 3) + " - " + Metres(load.end) + ")";
  };
  const auto range = [&] {
    return "HESAP ARALIGININ (" + FormatPlain(task.rangeStart, 3) + " - " + Metres(task.rangeEnd) +
           ")";
  };
  if (load.end < load.start) {
    out.push_back(Warning(
        load.line, Subject::kLoad,
        LoadNumber(i) + ": BITIM (" + Metres(load.end) + ") BASLANGICTAN (" + Metres(load.start) +
            ") ONCE; YUK HICBIR KESITE DUSMEZ VE " + Tonnes(load.weight) +
            " AGIRLIGI BUTUN BOYA YAYILIR (KOORDINATLAR YER DEGISTIRMIS OLABILIR)",
        {k}));
    return;
  }
  if (load.end == load.start) return;  // the calculation refuses it
  const double share = ShareOutside(load.start, load.end, lo, hi);
  if (share >= 1) {
    out.push_back(Warning(load.line, Subject::kLoad,
                          LoadNumber(i) + extent() + " " + range() + " TAMAMEN DISINDA; " +
                              Tonnes(load.weight) + " AGIRLIGI BUTUN BOYA YAYILIR",
                          {k}));
  } else if (share > 0) {
    out.push_back(Warning(load.line, Subject::kLoad,
                          LoadNumber(i) + extent() + " " + range() + " KISMEN DISINDA; " +
                              Tonnes(load.weight * share) +
                              " ARALIK DISINDA KALIR VE BUTUN BOYA YAYILIR",
                          {k}));
  } else if (load.end - load.start < spacing) {
    out.push_back(Warning(load.line, Subject::kLoad,
                          LoadNumber(i) + extent() + " KESIT ARALIGINDAN (" + Metres(spacing) +
                              ") KISA; KESITLER ONU KACIRABILIR, O ZAMAN AGIRLIGI BUTUN BOYA "
                              "YAYILIR",
                          {k}));
  }
}

bool SameLoad(const LoadItem& a, const LoadItem& b) {
  return a.start == b.start && a.end == b.end && a.weight == b.weight &&
         a.description == b.description;
}

// A hash that equal loads share: -0 and +0 are equal, so both hash as +0.
// Of the description, its length and first bytes are enough.
uint64_t LoadHash(const LoadItem& load) {
  uint64_t h = load.description.size();
  uint64_t head = 0;
  std::memcpy(&head, load.description.data(), std::min(sizeof head, load.description.size()));
  for (uint64_t v :
       {head, std::bit_cast<uint64_t>(load.start + 0.0), std::bit_cast<uint64_t>(load.end + 0.0),
        std::bit_cast<uint64_t>(load.weight + 0.0)}) {
    h ^= v;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
  }
  return h;
}

// For each load, the first load before it with the same start, end,
// weight and description, or -1. Each load looks for its equal among the
// first loads of their kind in a table by hash, open and linearly probed:
// linear time, whatever the loads' order.
std::vector<int> FirstSame(const std::vector<LoadItem>& loads) {
  size_t size = 16;
  while (size < 2 * loads.size()) size *= 2;
  std::vector<int> table(size, -1);
  std::vector<int> same(loads.size(), -1);
  for (size_t i = 0; i < loads.size(); ++i) {
    size_t slot = LoadHash(loads[i]) & (size - 1);
    while (table[slot] >= 0 && !SameLoad(loads[table[slot]], loads[i])) {
      slot = (slot + 1) & (size - 1);
    }
    if (table[slot] >= 0) {
      same[i] = table[slot];
    } else {
      table[slot] = static_cast<int>(i);
    }
  }
  return same;
}

}  // namespace

std::vector<Finding> TaskFindings(const TaskData& task, const ReadTrace& trace) {
  std::vector<Finding> out;
  if (task.rangeEnd < task.rangeStart) {
    out.push_back(Warning(trace.rangeLine, Subject::kRangeEnd,
                          "HESAP ARALIGI BITISI (" + Metres(task.rangeEnd) + ") BASLANGICINDAN (" +
                              Metres(task.rangeStart) + ") ONCE"));
  }
  if (!trace.stationsCut.empty()) {
    const std::string most = std::to_string(kTableCapacity);
    out.push_back(Warning(trace.rangeLine, Subject::kStationCount,
                          "KESIT SAYISI (" + trace.stationsCut + ") TABLOLARIN ALABILECEGI " +
                              most + "'DEN FAZLA; HESAP " + most + " KESITLE YAPILIR"));
  }
  const double spacing =
      std::fabs(task.rangeEnd - task.rangeStart) / std::max(1, task.stationCount - 1);
  const std::vector<int> same = FirstSame(task.loads);
  for (size_t i = 0; i < task.loads.size(); ++i) {
    const LoadItem& load = task.loads[i];
    CheckLoad(task, i, spacing, out);
    // A load alone on its line splits as read, into the form's four
    // fields: only a description of digits alone may tell of a decimal
    // comma then.
    const bool alone = i < trace.loadAlone.size() && trace.loadAlone[i];
    const std::optional<std::string_view> text =
        alone && !IsDigits(load.description) ? std::nullopt : LineText(trace, load.line);
    if (text) {
      if (auto split = LoadSplit(load, i, *text)) out.push_back(std::move(*split));
    }
    if (same[i] >= 0) {
      out.push_back(Warning(load.line, Subject::kLoad,
                            LoadNumber(i) + " " + LoadNumber(same[i]) +
                                " ILE AYNI (BASLANGIC, BITIM, AGIRLIK VE ACIKLAMA); IKI KEZ "
                                "GIRILMIS OLABILIR",
                            {same[i], static_cast<int>(i)}));
    }
  }
  // Lines after the last load that look like loads: the count was not
  // raised when they were added.
  int more = 0, from = 0;
  for (int line = std::max(trace.glanceFrom, 1);
       trace.glanceFrom > 0 && line <= static_cast<int>(trace.lineEnds.size()); ++line) {
    if (!LooksLikeLoad(*LineText(trace, line))) continue;
    if (more++ == 0) from = line;
  }
  if (more > 0) {
    out.push_back(Warning(trace.countLine, Subject::kLoadCount,
                          "YUK SAYISI " + std::to_string(task.loadCount) + ", AMA SATIR " +
                              std::to_string(from) + "'DEN BASLAYARAK " + std::to_string(more) +
                              " SATIR DAHA YUK GIBI GORUNUYOR; BU SATIRLAR OKUNMADI"));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return out;
}

double LoadsCentreOfGravity(const TaskData& task) {
  double moment = 0, weight = 0;
  for (const LoadItem& load : task.loads) {
    moment = moment + load.weight * (load.start + load.end) / 2;
    weight = weight + load.weight;
  }
  return weight == 0 ? std::numeric_limits<double>::quiet_NaN() : moment / weight;
}

std::vector<Finding> ResultFindings(const TaskData& task, const ReadTrace& trace,
                                    const DistributionResult& result) {
  const double own = LoadsCentreOfGravity(task);
  const double tolerance = kCentreTolerance * std::fabs(result.length);
  const double distance = std::fabs(result.centreOfGravity - own);
  if (!std::isfinite(own) || !(distance > tolerance)) return {};
  // Try every station count above the task's, within a budget of work.
  TaskData trial = task;
  int better = 0, tried = task.stationCount;
  long long budget = kSearchBudget;
  for (int ns = task.stationCount + 1; ns <= kTableCapacity && budget > 0; ++ns) {
    trial.stationCount = ns;
    tried = ns;
    try {
      const DistributionResult r = ComputeDistribution(trial, budget);
      // The correction's updates and, at most, every load at every station.
      budget -=
          (static_cast<long long>(r.passes) + 1 + static_cast<long long>(task.loads.size())) * ns;
      if (std::fabs(r.centreOfGravity - own) <= tolerance) {
        better = ns;
        break;
      }
    } catch (const Error&) {
      // A count the correction cannot balance within the budget (or at
      // all): what it spent is unknown, so the search ends here.
      budget = 0;
    }
  }
  std::string advice;
  if (better > 0) {
    advice = "KESIT SAYISI " + std::to_string(better) + " OLURSA FARK SINIR ICINDE KALIR";
  } else if (tried == kTableCapacity) {
    advice = "2000 KESITE KADAR HICBIR KESIT SAYISI FARKI SINIR ICINE ALMIYOR";
  } else {
    advice = std::to_string(tried) + " KESITE KADAR HICBIR KESIT SAYISI FARKI SINIR ICINE ALMIYOR";
  }
  return {Warning(trace.rangeLine, Subject::kStationCount,
                  "EGRININ AGIRLIK MERKEZI (" + Metres(result.centreOfGravity) +
                      ") YUKLERIN KENDI AGIRLIK MERKEZINDEN (" + Metres(own) + ") " +
                      Metres(distance) + " UZAKTA, HESAP BOYUNUN %0.1'INDEN (" + Metres(tolerance) +
                      ") FAZLA; " + advice)};
}

}  // namespace tarvelonda
