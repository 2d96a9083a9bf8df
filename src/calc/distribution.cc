#include "calc/distribution.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/error.h"
#include "base/format.h"

namespace tarvelonda {

namespace {

// The balance the correction aims for, in tonnes.
constexpr double kTolerance = 0.01;

// A correction that converges gets closer to the balance with every pass
// but the one after a pass that clipped every value. Values so large that a
// correction moves them by only a rounding step can go back and forth for
// ever; this many passes without a new closest approach mean that.
constexpr long kStallPasses = 10000;

bool IsPlusZero(double v) { return v == 0 && !std::signbit(v); }

std::string LoadName(size_t index, const LoadItem& load) {
  std::string name = "YUK " + std::to_string(index + 1);
  if (load.line > 0) name += " (GOREV DOSYASI SATIR " + std::to_string(load.line) + ")";
  return name;
}

// Station coordinates come from repeated addition of dx, so they run one
// way: up when dx > 0, down when dx < 0, all alike when dx == 0. The
// stations inside [start, end] therefore form one run of indices.
struct StationRun {
  size_t first;
  size_t last;  // one past
};

StationRun StationsWithin(const std::vector<double>& x, double start, double end) {
  if (x.front() <= x.back()) {
    auto first = std::lower_bound(x.begin(), x.end(), start);
    auto last = std::upper_bound(first, x.end(), end);
    return {static_cast<size_t>(first - x.begin()), static_cast<size_t>(last - x.begin())};
  }
  // Falling coordinates: search the same way with the order reversed.
  auto first = std::lower_bound(x.begin(), x.end(), end, std::greater<double>());
  auto last = std::upper_bound(first, x.end(), start, std::greater<double>());
  return {static_cast<size_t>(first - x.begin()), static_cast<size_t>(last - x.begin())};
}

// G[1] = 0, G[j + 1] = G[j] + (q[j] + q[j + 1]) / 2: a running trapezoid
// sum in units of one spacing, over every station.
void TrapezoidSums(int ns, const double* q, std::vector<double>& g) {
  ZeroValues(ns, g);
  double* gs = g.data();
  for (int j = 0; j + 1 < ns; ++j) gs[j + 1] = gs[j] + (q[j] + q[j + 1]) / 2;
}

// The last running trapezoid sum, G[NS], from the pairs that touch a
// station in `live` (ascending) and in the same order as the full sum. A
// pair of stations that both hold +0 adds (+0 + +0) / 2 = +0, and adding
// +0 leaves every sum as it was (the sum starts at +0 and so is never
// -0), so leaving those pairs out changes no bit.
double SparseTrapezoidSum(int ns, const double* q, const std::vector<int>& live) {
  double g = 0;
  int previous = -2;
  for (const int j : live) {
    if (j > 0 && previous != j - 1) g = g + (q[j - 1] + q[j]) / 2;
    if (j + 1 < ns) g = g + (q[j] + q[j + 1]) / 2;
    previous = j;
  }
  return g;
}

// q[j] = q[j] + step, clipped at 0, for every station; returns whether any
// value changed.
bool AddClipped(int ns, double step, double* q) {
  bool changed = false;
  for (int j = 0; j < ns; ++j) {
    double v = q[j] + step;
    if (v < 0) v = 0;
    changed |= v != q[j];
    q[j] = v;
  }
  return changed;
}

// The same for the stations in `live` only, which then keeps those that
// still carry load. With a negative step a station holding +0 would get
// +0 again (it is clipped), so the stations left out keep their bits.
bool AddClippedLive(double step, double* q, std::vector<int>& live) {
  bool changed = false;
  size_t kept = 0;
  for (const int j : live) {
    double v = q[j] + step;
    if (v < 0) v = 0;
    changed |= v != q[j];
    q[j] = v;
    if (!IsPlusZero(v)) live[kept++] = j;
  }
  live.resize(kept);
  return changed;
}

// A length or coordinate in a message, written in full: "12.500 m".
std::string Metres(double value) { return FormatPlain(value, 3) + " m"; }

}  // namespace

void ZeroValues(int count, std::vector<double>& table) {
  std::fill(table.begin(), table.begin() + count, 0.0);
}

namespace {

// Total weight, in load order, and each load's even intensity.
void CheckedIntensities(const TaskData& task, DistributionResult& r,
                        std::vector<double>& startIntensity, std::vector<double>& endIntensity) {
  double w = 0;
  for (const LoadItem& load : task.loads) w = w + load.weight;
  if (!std::isfinite(w)) throw Error("YUKLERIN TOPLAM AGIRLIGI SAYI SINIRINI ASIYOR");
  r.totalLoad = w;

  // Every load is spread evenly over its length.
  startIntensity.resize(task.loads.size());
  endIntensity.resize(task.loads.size());
  for (size_t k = 0; k < task.loads.size(); ++k) {
    const LoadItem& load = task.loads[k];
    const double len = load.end - load.start;
    if (len == 0) {
      const std::string what = "BASLANGIC VE BITIM KOORDINATLARI ESIT (" + Metres(load.start) +
                               "); YUK UZUNLUGU SIFIR OLAMAZ";
      throw Error(LoadName(k, load) + ": " + what, load.line,
                  "YUK " + std::to_string(k + 1) + ": " + what);
    }
    startIntensity[k] = load.weight / len;
    endIntensity[k] = startIntensity[k];
    if (!std::isfinite(startIntensity[k])) {
      const std::string what = "YUK YOGUNLUGU SAYI SINIRINI ASIYOR (AGIRLIK / UZUNLUK)";
      throw Error(LoadName(k, load) + ": " + what, load.line,
                  "YUK " + std::to_string(k + 1) + ": " + what);
    }
  }
}

// Stations by repeated addition, as the sums expect.
void PlaceStations(const TaskData& task, int ns, DistributionResult& r) {
  r.length = task.rangeEnd - task.rangeStart;
  const double dx = r.length / (ns - 1);
  if (!std::isfinite(dx)) throw Error("HESAP ARALIGI SAYI SINIRINI ASIYOR");
  r.stationX.resize(ns);
  double x = task.rangeStart;
  for (int j = 0; j < ns; ++j) {
    r.stationX[j] = x;
    x = x + dx;
  }
}

// Station sums: each load adds to the stations it covers, in load order.
// A load adds exactly 0 to every other station, which never changes a sum.
std::vector<double> SampleLoads(const TaskData& task, const std::vector<double>& stationX,
                                const std::vector<double>& startIntensity,
                                const std::vector<double>& endIntensity) {
  const int ns = static_cast<int>(stationX.size());
  std::vector<double> q(ns, 0.0);
  for (size_t k = 0; k < task.loads.size(); ++k) {
    const LoadItem& load = task.loads[k];
    const StationRun run = StationsWithin(stationX, load.start, load.end);
    if (run.first == run.last) continue;
    const double s = startIntensity[k];
    const double slope = (endIntensity[k] - startIntensity[k]) / (load.end - load.start);
    const double a = load.start;
    const double* sx = stationX.data();
    double* sq = q.data();
    // Every covered station lies at or after the load's start, so with a
    // level load (slope +0) and a finite x - start the term (x - start) *
    // slope is exactly +0 and the contribution is s + 0 at every station:
    // the same bits, computed once.
    const double nearOffset = sx[run.first] - a;
    const double farOffset = sx[run.last - 1] - a;
    if (slope == 0 && !std::signbit(slope) && std::isfinite(nearOffset) &&
        std::isfinite(farOffset)) {
      const double contribution = s + 0.0;  // turns -0 into +0, as the full sum does
      for (size_t j = run.first; j < run.last; ++j) sq[j] = sq[j] + contribution;
    } else {
      for (size_t j = run.first; j < run.last; ++j) sq[j] = sq[j] + (s + (sx[j] - a) * slope);
    }
  }
  for (int j = 0; j < ns; ++j) {
    if (!std::isfinite(q[j])) {
      throw Error("KESIT " + std::to_string(j + 1) +
                  ": YUKLERIN TOPLAM YOGUNLUGU SAYI SINIRINI ASIYOR");
    }
  }
  return q;
}

// Correction: spreads the missing or excess weight evenly over the span
// until the trapezoid integral matches the total weight `w`. Returns the
// passes made.
//
// A pass with a negative step leaves every station that holds +0 at +0,
// so such a pass need only visit the stations still carrying load, the
// `live` list, and its sum only the pairs that touch them (see
// SparseTrapezoidSum). The list is valid after a negative pass; a pass
// with a step of 0 or more visits every station and drops the list.
//
// Work bound: while the step is negative, no value is clipped and at
// least one station carries load, a pass lowers the integral by
// |f| * (trapezoid weights of the live stations) / (NS - 1), at least
// |f| / (2 (NS - 1)), and by at least |f| |L| / (2 (NS - 1)) with |L|
// live stations. The updates of those passes therefore add up to at most
// 2 (NS - 1) ln(|f0| / 0.01) <= 2 * 1999 * ln(1.8e308 / 0.01), about 2.9
// million, for any finite start; clipping ends each station's share once.
// kMaxStationUpdates leaves a wide margin above that and only stops
// corrections that rounding keeps from converging.
long Correct(const TaskData& task, const std::vector<double>& x, double w,
             long long maxStationUpdates, std::vector<double>& q) {
  const int ns = static_cast<int>(x.size());
  const double span = x[ns - 1] - x[0];
  std::vector<double> g(ns);
  std::vector<int> live;
  bool liveValid = false;
  long passes = 0;
  long long updates = 0;
  double closest = HUGE_VAL;
  long lastApproach = 0;
  bool changed = true;
  for (;;) {
    double sum;
    if (liveValid) {
      sum = SparseTrapezoidSum(ns, q.data(), live);
    } else {
      TrapezoidSums(ns, q.data(), g);
      sum = g[ns - 1];
    }
    const double integral = (sum * span) / (ns - 1);
    if (!std::isfinite(integral)) {
      throw Error("YUK DAGILIMININ INTEGRALI SAYI SINIRINI ASIYOR");
    }
    const double f = w - integral;
    if (std::fabs(f) < kTolerance) break;
    if (std::fabs(f) < closest) {
      closest = std::fabs(f);
      lastApproach = passes;
    }
    // The guards look at the balance that the last pass reached first.
    if (!changed || updates >= maxStationUpdates || passes - lastApproach > kStallPasses) {
      throw Error("YUKLER DENGELENEMIYOR: DUZELTME " + std::to_string(passes) +
                  ". GECISTE SONUCA YAKLASMIYOR (TOPLAM YUK = " + FormatPlain(w, 2) +
                  " t, INTEGRAL = " + FormatPlain(integral, 2) + " t)");
    }
    if (span == 0) {
      throw Error("HESAP ARALIGININ UZUNLUGU SIFIR (BASLANGIC = BITIM = " +
                  Metres(task.rangeStart) + "); YUK DAGILIMI DUZELTILEMEZ");
    }
    const double step = f / span;
    if (!std::isfinite(step)) throw Error("DUZELTME DEGERI SAYI SINIRINI ASIYOR");
    if (step < 0) {
      if (!liveValid) {
        live.clear();
        for (int j = 0; j < ns; ++j) {
          if (!IsPlusZero(q[j])) live.push_back(j);
        }
        liveValid = true;
      }
      updates += static_cast<long long>(live.size());
      changed = AddClippedLive(step, q.data(), live);
    } else {
      updates += ns;
      changed = AddClipped(ns, step, q.data());
      liveValid = false;
    }
    ++passes;
  }
  return passes;
}

// Centre of gravity: plain sums over the stations.
double CentreOfGravity(const std::vector<double>& x, const std::vector<double>& q) {
  double moment = 0;
  double sum = 0;
  for (size_t j = 0; j < q.size(); ++j) {
    moment = moment + x[j] * q[j];
    sum = sum + q[j];
  }
  if (sum == 0) {
    throw Error("DUZELTILMIS KESIT DEGERLERININ TOPLAMI SIFIR; AGIRLIK MERKEZI HESAPLANAMAZ");
  }
  const double centre = moment / sum;
  if (!std::isfinite(centre)) throw Error("AGIRLIK MERKEZI SAYI SINIRINI ASIYOR");
  return centre;
}

}  // namespace

DistributionResult ComputeDistribution(const TaskData& task, long long maxStationUpdates) {
  const int ns = task.stationCount;
  if (ns < 2) {
    throw Error("KESIT SAYISI " + std::to_string(ns) + "; EN AZ 2 KESIT GEREKLI");
  }
  DistributionResult r;
  std::vector<double> startIntensity, endIntensity;
  CheckedIntensities(task, r, startIntensity, endIntensity);
  PlaceStations(task, ns, r);
  std::vector<double> q = SampleLoads(task, r.stationX, startIntensity, endIntensity);
  r.passes = Correct(task, r.stationX, r.totalLoad, maxStationUpdates, q);
  r.stationQ = std::move(q);
  r.centreOfGravity = CentreOfGravity(r.stationX, r.stationQ);
  return r;
}

}  // namespace tarvelonda
