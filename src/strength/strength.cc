#include "strength/strength.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/error.h"
#include "base/format.h"
#include "strength/buoyancy.h"

namespace tarvelonda {

namespace {

// --- Weight ---------------------------------------------------------------

// w(x): every load spread evenly over its own length, as steps. `x` holds
// the ascending step ends, `w[k]` the intensity on [x[k], x[k + 1]].
struct WeightSteps {
  std::vector<double> x;
  std::vector<double> w;
};

WeightSteps Steps(const std::vector<LoadItem>& loads) {
  // Each load adds its intensity at its start and takes it off at its
  // end; a running sum over the sorted changes gives every step.
  struct Change {
    double x;
    double q;
  };
  std::vector<Change> changes;
  changes.reserve(2 * loads.size());
  for (const LoadItem& l : loads) {
    const double a = std::min(l.start, l.end);
    const double b = std::max(l.start, l.end);
    const double q = l.weight / (b - a);
    changes.push_back({a, q});
    changes.push_back({b, -q});
  }
  std::sort(changes.begin(), changes.end(),
            [](const Change& c, const Change& d) { return c.x < d.x; });
  WeightSteps s;
  s.x.reserve(changes.size());
  s.w.reserve(changes.size());
  double w = 0;
  for (size_t i = 0; i < changes.size();) {
    const double x = changes[i].x;
    for (; i < changes.size() && changes[i].x == x; ++i) w += changes[i].q;
    s.x.push_back(x);
    s.w.push_back(w);
  }
  // Past the last load end nothing weighs; the running sum leaves only
  // rounding there.
  if (!s.w.empty()) s.w.back() = 0;
  return s;
}

// --- Shear force and bending moment ---------------------------------------

// The pieces of q = w - b from the aftmost load or station to the
// foremost, each with SF and BM at its start.
std::vector<StrengthPiece> NetPieces(const WeightSteps& ws, const std::vector<BuoyancyPiece>& bp) {
  std::vector<double> cuts = ws.x;
  for (const BuoyancyPiece& p : bp) cuts.push_back(p.x0);
  if (!bp.empty()) cuts.push_back(bp.back().x1);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<StrengthPiece> pieces;
  pieces.reserve(cuts.size());
  size_t k = 0;  // weight step holding the piece
  size_t j = 0;  // buoyancy piece holding it
  double shear = 0;
  double moment = 0;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double a = cuts[i];
    const double h = cuts[i + 1] - a;
    StrengthPiece p{a, cuts[i + 1], 0, {0, 0, 0}, shear, moment};
    while (k < ws.x.size() && ws.x[k] <= a) ++k;
    if (k > 0 && k < ws.x.size()) p.weight = ws.w[k - 1];
    while (j < bp.size() && bp[j].x1 <= a) ++j;
    if (j < bp.size() && bp[j].x0 <= a) {
      // The buoyancy piece's quadratic, moved to start at a.
      const double d = a - bp[j].x0;
      const double* c = bp[j].c;
      p.buoyancy[0] = c[0] + (c[1] + c[2] * d) * d;
      p.buoyancy[1] = c[1] + 2 * c[2] * d;
      p.buoyancy[2] = c[2];
    }
    const Powers u(h);
    const double* b = p.buoyancy;
    shear = p.shear0 + p.weight * h - (b[0] * h + b[1] * u.Integral(1) + b[2] * u.Integral(2));
    moment = p.moment0 + p.shear0 * h + p.weight * u.Integral(1) -
             (b[0] * u.Integral(1) + b[1] * u.Integral(2) / 2 + b[2] * u.Integral(3) / 3);
    pieces.push_back(p);
  }
  return pieces;
}

double ShearIn(const StrengthPiece& p, double u) {
  const double* b = p.buoyancy;
  return p.shear0 + p.weight * u - u * (b[0] + u * (b[1] / 2 + u * b[2] / 3));
}

double MomentIn(const StrengthPiece& p, double u) {
  const double* b = p.buoyancy;
  return p.moment0 + p.shear0 * u + p.weight * u * u / 2 -
         u * u * (b[0] / 2 + u * (b[1] / 6 + u * b[2] / 12));
}

StrengthPoint PointIn(const StrengthPiece& p, double u) {
  StrengthPoint pt;
  pt.x = p.x0 + u;
  pt.shear = ShearIn(p, u);
  pt.moment = MomentIn(p, u);
  pt.weight = p.weight;
  pt.buoyancy = p.buoyancy[0] + u * (p.buoyancy[1] + u * p.buoyancy[2]);
  return pt;
}

// The roots of a0 + a1 u + a2 u^2 strictly inside (0, h), ascending, in
// the form that loses no digits to cancellation; returns their count.
int QuadraticRoots(double a0, double a1, double a2, double h, double roots[2]) {
  int n = 0;
  auto keep = [&](double r) {
    if (r > 0 && r < h) roots[n++] = r;
  };
  if (a2 == 0) {
    if (a1 != 0) keep(-a0 / a1);
    return n;
  }
  const double disc = a1 * a1 - 4 * a2 * a0;
  if (disc < 0) return n;
  const double q = -(a1 + std::copysign(std::sqrt(disc), a1)) / 2;
  keep(q / a2);
  if (q != 0) keep(a0 / q);
  if (n == 2 && roots[0] > roots[1]) std::swap(roots[0], roots[1]);
  return n;
}

// The root of a monotone f on [lo, hi] whose ends differ in sign.
template <typename F>
double Bisect(F f, double lo, double hi) {
  const bool rising = f(lo) < f(hi);
  for (int i = 0; i < 200; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    ((f(mid) < 0) == rising ? lo : hi) = mid;
  }
  return lo + (hi - lo) / 2;
}

// The greatest and least of SF and BM, with the piece and the u where
// they stand.
struct Extreme {
  double value;
  size_t piece = 0;
  double u = 0;
  void Take(double v, size_t i, double at, bool greatest) {
    if (greatest ? v > value : v < value) {
      value = v;
      piece = i;
      u = at;
    }
  }
};

// Where SF and BM may take their extremes inside a piece: its start, SF
// where q = 0, and BM where SF = 0 (found between the roots of q, where SF
// is monotone). The points inside the piece go to `peaks` (at most 5);
// returns their count.
int ExtremesIn(const StrengthPiece& p, size_t i, Extreme (&shear)[2], Extreme (&moment)[2],
               double (&peaks)[5]) {
  const double h = p.x1 - p.x0;
  const double* b = p.buoyancy;
  double ends[4] = {0};
  const int turns = QuadraticRoots(p.weight - b[0], -b[1], -b[2], h, ends + 1);
  ends[turns + 1] = h;
  int count = 0;
  auto sf = [&p](double u) { return ShearIn(p, u); };
  for (int k = 0; k <= turns; ++k) {
    const double f = sf(ends[k]);
    shear[0].Take(f, i, ends[k], true);
    shear[1].Take(f, i, ends[k], false);
    if (k > 0) peaks[count++] = ends[k];
    const double fb = sf(ends[k + 1]);
    double at = ends[k];
    if ((f < 0 && fb > 0) || (f > 0 && fb < 0)) {
      at = Bisect(sf, ends[k], ends[k + 1]);
      peaks[count++] = at;
    }
    const double m = MomentIn(p, at);
    moment[0].Take(m, i, at, true);
    moment[1].Take(m, i, at, false);
  }
  return count;
}

// The allowable of one column at x: linear between rows, held beyond.
double AllowableAt(const std::vector<AllowableRow>& rows, double x, int column, bool harbour) {
  auto value = [&](const AllowableRow& r) {
    if (harbour) return r.harbour[column];
    const double sea[4] = {r.shearPlus, r.shearMinus, r.momentHog, r.momentSag};
    return sea[column];
  };
  if (x <= rows.front().x) return value(rows.front());
  if (x >= rows.back().x) return value(rows.back());
  const auto it = std::upper_bound(rows.begin(), rows.end(), x,
                                   [](double v, const AllowableRow& r) { return v < r.x; });
  const AllowableRow& r1 = *it;
  const AllowableRow& r0 = *(it - 1);
  const double t = (x - r0.x) / (r1.x - r0.x);
  return value(r0) + (value(r1) - value(r0)) * t;
}

Usage UsageOf(const Allowables& a, double x, double value, int positive, bool harbour) {
  Usage u;
  u.allowable = AllowableAt(a.rows, x, value >= 0 ? positive : positive + 1, harbour);
  u.percent = 100 * std::abs(value) / u.allowable;
  return u;
}

}  // namespace

StrengthPoint StrengthAt(const StrengthResult& r, double x) {
  if (r.pieces.empty() || x < r.pieces.front().x0) {
    StrengthPoint pt;
    pt.x = x;
    return pt;
  }
  if (x >= r.pieces.back().x1) {
    const StrengthPiece& p = r.pieces.back();
    StrengthPoint pt = PointIn(p, p.x1 - p.x0);
    pt.x = x;
    if (x > p.x1) pt.weight = pt.buoyancy = 0;
    return pt;
  }
  const auto it = std::upper_bound(r.pieces.begin(), r.pieces.end(), x,
                                   [](double v, const StrengthPiece& q) { return v < q.x0; });
  const StrengthPiece& p = *(it - 1);
  StrengthPoint pt = PointIn(p, x - p.x0);
  pt.x = x;
  return pt;
}

void MeasureAgainstAllowables(const ShipData& ship, StrengthPoint& pt) {
  if (!ship.hasAllowables) return;
  const Allowables& a = ship.allowables;
  pt.shearSea = UsageOf(a, pt.x, pt.shear, 0, false);
  pt.momentSea = UsageOf(a, pt.x, pt.moment, 2, false);
  if (a.hasHarbour) {
    pt.shearHarbour = UsageOf(a, pt.x, pt.shear, 0, true);
    pt.momentHarbour = UsageOf(a, pt.x, pt.moment, 2, true);
  }
}

namespace {

void AddUsage(const ShipData& ship, StrengthResult& r, StrengthPoint& pt) {
  MeasureAgainstAllowables(ship, pt);
  r.largestPercentSea = std::max({r.largestPercentSea, pt.shearSea.percent, pt.momentSea.percent});
  r.largestShearPercentSea = std::max(r.largestShearPercentSea, pt.shearSea.percent);
  r.largestMomentPercentSea = std::max(r.largestMomentPercentSea, pt.momentSea.percent);
  r.largestPercentHarbour =
      std::max({r.largestPercentHarbour, pt.shearHarbour.percent, pt.momentHarbour.percent});
}

void FindExtremes(const ShipData& ship, StrengthResult& r) {
  const double inf = std::numeric_limits<double>::infinity();
  Extreme shear[2] = {{-inf}, {inf}};
  Extreme moment[2] = {{-inf}, {inf}};
  // The allowable varies along the length too: the largest share may fall
  // at a piece end or a local peak away from the extremes.
  for (size_t i = 0; i < r.pieces.size(); ++i) {
    const StrengthPiece& p = r.pieces[i];
    double peaks[5];
    const int count = ExtremesIn(p, i, shear, moment, peaks);
    if (!ship.hasAllowables) continue;
    StrengthPoint start;
    start.x = p.x0;
    start.shear = p.shear0;
    start.moment = p.moment0;
    AddUsage(ship, r, start);
    for (int k = 0; k < count; ++k) {
      StrengthPoint peak = PointIn(p, peaks[k]);
      AddUsage(ship, r, peak);
    }
  }
  const size_t last = r.pieces.size() - 1;
  const double h = r.pieces[last].x1 - r.pieces[last].x0;
  const StrengthPoint end = PointIn(r.pieces[last], h);
  for (int k = 0; k < 2; ++k) {
    shear[k].Take(end.shear, last, h, k == 0);
    moment[k].Take(end.moment, last, h, k == 0);
  }
  auto point = [&](const Extreme& e) { return PointIn(r.pieces[e.piece], e.u); };
  r.shearMax = point(shear[0]);
  r.shearMin = point(shear[1]);
  r.momentMax = point(moment[0]);
  r.momentMin = point(moment[1]);
  if (!ship.hasAllowables) return;
  for (StrengthPoint* pt : {&r.shearMax, &r.shearMin, &r.momentMax, &r.momentMin}) {
    AddUsage(ship, r, *pt);
  }
}

}  // namespace

constexpr const char* kNotFinite =
    "MUKAVEMET HESABI SONLU OLMAYAN BIR DEGER VERDI: BONJEAN TABLOSUNUN YA DA YUKLERIN "
    "SAYILARI HESAPLANAMAYACAK KADAR BUYUK";

StrengthResult CalculateStrength(const ShipData& ship, const std::vector<LoadItem>& loads) {
  std::vector<LoadItem> all = ship.lightship;
  all.insert(all.end(), loads.begin(), loads.end());
  StrengthResult r;
  double moment = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const LoadItem& l = all[i];
    r.weight += l.weight;
    moment += l.weight * (l.start + l.end) / 2;
    if (std::min(l.start, l.end) < ship.stations.front().x ||
        std::max(l.start, l.end) > ship.stations.back().x) {
      r.loadsOffHull.push_back(static_cast<int>(i));
    }
  }
  r.lcg = r.weight > 0 ? moment / r.weight : 0;
  r.waterline = FindWaterline(ship, r.weight, r.lcg);
  std::vector<BuoyancyPiece> bp;
  BuoyancyPieces(ship, {r.waterline.aft, r.waterline.fore, ship.length}, bp);
  const Balance balance = Integrate(bp, ship.length);
  r.displacement = balance.force;
  r.lcb = balance.moment / balance.force;
  r.pieces = NetPieces(Steps(all), bp);
  const StrengthPiece& last = r.pieces.back();
  const StrengthPoint end = StrengthAt(r, last.x1);
  if (!std::isfinite(r.displacement) || !std::isfinite(r.lcb) || !std::isfinite(end.shear) ||
      !std::isfinite(end.moment)) {
    throw Error(kNotFinite);
  }
  r.shearResidual = end.shear / r.weight;
  r.momentResidual = end.moment / (r.weight * ship.length);
  if (std::abs(r.shearResidual) > kEndResidualLimit ||
      std::abs(r.momentResidual) > kEndResidualLimit) {
    throw Error("GEMI VERILDIGI GIBI DENGEDE YUZMUYOR: UCTA KESME KUVVETI AGIRLIGIN %" +
                FormatPlain(100 * r.shearResidual, 3) + "'I, EGILME MOMENTI W x BOY'UN %" +
                FormatPlain(100 * r.momentResidual, 3) + "'I (SINIR %0.5)");
  }
  r.hasAllowables = ship.hasAllowables;
  r.hasHarbour = ship.hasAllowables && ship.allowables.hasHarbour;
  FindExtremes(ship, r);
  for (const StrengthPoint* p : {&r.shearMax, &r.shearMin, &r.momentMax, &r.momentMin}) {
    if (!std::isfinite(p->shear) || !std::isfinite(p->moment)) throw Error(kNotFinite);
  }
  if (ship.hasAllowables) {
    for (const AllowableRow& row : ship.allowables.rows) r.readouts.push_back(StrengthAt(r, row.x));
  } else {
    for (const BonjeanStation& st : ship.stations) r.readouts.push_back(StrengthAt(r, st.x));
  }
  for (StrengthPoint& pt : r.readouts) AddUsage(ship, r, pt);
  r.exceeded = r.largestPercentSea > 100 || r.largestPercentHarbour > 100;
  return r;
}

}  // namespace tarvelonda
