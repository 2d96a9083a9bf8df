#include "strength/strength.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/error.h"
#include "base/format.h"

namespace tarvelonda {

namespace {

// --- Buoyancy -------------------------------------------------------------
//
// A(x, T) is linear in T between a station's rows and linear in x between
// stations; the waterline T(x) is linear in x. On an interval where neither
// neighbouring station's waterline crosses one of its rows, both stations'
// areas are linear in x, and so is the interpolation weight between them:
// b(x) is their product, a quadratic in x. The intervals are cut at every
// such crossing, so each piece's b is an exact quadratic, the shear force
// an exact cubic and the bending moment an exact quartic (cubic where the
// ship floats on an even keel or the stations agree). Nothing is sampled.

// A station's area on the row segment that holds draught T:
// A(T') = area + slope (T' - draft). Below the base line the section is
// dry; above the last row the last segment goes on, so that the search for
// the waterline can pass there (a waterline that ends there is an error).
struct Segment {
  double draft = 0;
  double area = 0;
  double slope = 0;
};

Segment SegmentAt(const BonjeanStation& s, double t) {
  if (t <= 0) return {};
  size_t k =
      static_cast<size_t>(std::upper_bound(s.draft.begin(), s.draft.end(), t) - s.draft.begin());
  k = std::min(k, s.draft.size() - 1);  // one past the segment's start row
  const double slope = (s.area[k] - s.area[k - 1]) / (s.draft[k] - s.draft[k - 1]);
  return {s.draft[k - 1], s.area[k - 1], slope};
}

// b(u) = c[0] + c[1] u + c[2] u^2 on [x0, x1], u = x - x0, and its
// derivative by the local draught, db/dT(u) = g[0] + g[1] u.
struct BuoyancyPiece {
  double x0, x1;
  double c[3];
  double g[2];
};

struct Line {
  double aft, fore, length;
  double At(double x) const { return aft + (fore - aft) * x / length; }
};

void AddCrossings(const BonjeanStation& s, const Line& line, double xa, double xb,
                  std::vector<double>& cuts) {
  const double ta = line.At(xa);
  const double tb = line.At(xb);
  const double lo = std::min(ta, tb);
  const double hi = std::max(ta, tb);
  auto it = std::upper_bound(s.draft.begin(), s.draft.end(), lo);
  for (; it != s.draft.end() && *it < hi; ++it) {
    const double x = (*it - line.aft) * line.length / (line.fore - line.aft);
    if (x > xa && x < xb) cuts.push_back(x);
  }
}

void StationInterval(const BonjeanStation& s0, const BonjeanStation& s1, const Line& line,
                     double density, std::vector<double>& cuts,
                     std::vector<BuoyancyPiece>& pieces) {
  const double xa = s0.x;
  const double xb = s1.x;
  const double h = xb - xa;
  cuts.assign(1, xa);
  if (line.fore != line.aft) {
    AddCrossings(s0, line, xa, xb, cuts);
    AddCrossings(s1, line, xa, xb, cuts);
    std::sort(cuts.begin() + 1, cuts.end());
  }
  cuts.push_back(xb);
  const double dtdx = (line.fore - line.aft) / line.length;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double pa = cuts[k];
    const double pb = cuts[k + 1];
    if (!(pb > pa)) continue;
    const double tm = line.At((pa + pb) / 2);
    const double ta = line.At(pa);
    const Segment a = SegmentAt(s0, tm);
    const Segment b = SegmentAt(s1, tm);
    // The two stations' areas along the piece, p + p1 u and r + r1 u, and
    // the weights that interpolate between them, al + al1 u and be + be1 u.
    const double p = a.area + a.slope * (ta - a.draft);
    const double p1 = a.slope * dtdx;
    const double r = b.area + b.slope * (ta - b.draft);
    const double r1 = b.slope * dtdx;
    const double al = (xb - pa) / h;
    const double al1 = -1 / h;
    const double be = (pa - xa) / h;
    const double be1 = 1 / h;
    BuoyancyPiece piece{pa, pb, {}, {}};
    piece.c[0] = density * (al * p + be * r);
    piece.c[1] = density * (al * p1 + al1 * p + be * r1 + be1 * r);
    piece.c[2] = density * (al1 * p1 + be1 * r1);
    piece.g[0] = density * (al * a.slope + be * b.slope);
    piece.g[1] = density * (al1 * a.slope + be1 * b.slope);
    pieces.push_back(piece);
  }
}

void BuoyancyPieces(const ShipData& ship, const Line& line, std::vector<BuoyancyPiece>& pieces) {
  pieces.clear();
  std::vector<double> cuts;
  for (size_t i = 0; i + 1 < ship.stations.size(); ++i) {
    StationInterval(ship.stations[i], ship.stations[i + 1], line, ship.density, cuts, pieces);
  }
}

// The integrals of u^n (n = 0..4) over [0, h].
struct Powers {
  double h[6];
  explicit Powers(double width) {
    h[0] = 1;
    for (int n = 1; n < 6; ++n) h[n] = h[n - 1] * width;
  }
  double Integral(int n) const { return h[n + 1] / (n + 1); }
};

// The buoyancy, its first moment about AP, and their derivatives by the
// draughts at AP and FP, all exact for the pieces.
struct Balance {
  double force = 0;   // ∫ b dx
  double moment = 0;  // ∫ x b dx
  double jacobian[2][2] = {};
};

Balance Integrate(const std::vector<BuoyancyPiece>& pieces, double length) {
  double g0 = 0, g1 = 0, g2 = 0;  // ∫ x^n db/dT dx
  Balance b;
  for (const BuoyancyPiece& p : pieces) {
    const Powers u(p.x1 - p.x0);
    const double f0 = p.c[0] * u.Integral(0) + p.c[1] * u.Integral(1) + p.c[2] * u.Integral(2);
    const double f1 = p.c[0] * u.Integral(1) + p.c[1] * u.Integral(2) + p.c[2] * u.Integral(3);
    b.force += f0;
    b.moment += p.x0 * f0 + f1;
    const double e0 = p.g[0] * u.Integral(0) + p.g[1] * u.Integral(1);
    const double e1 = p.g[0] * u.Integral(1) + p.g[1] * u.Integral(2);
    const double e2 = p.g[0] * u.Integral(2) + p.g[1] * u.Integral(3);
    g0 += e0;
    g1 += p.x0 * e0 + e1;
    g2 += p.x0 * p.x0 * e0 + 2 * p.x0 * e1 + e2;
  }
  // T(x) = Ta (1 - x/L) + Tf x/L.
  b.jacobian[0][0] = g0 - g1 / length;
  b.jacobian[0][1] = g1 / length;
  b.jacobian[1][0] = g1 - g2 / length;
  b.jacobian[1][1] = g2 / length;
  return b;
}

// --- Equilibrium ----------------------------------------------------------

// What the waterline search works on: the residuals relative to W and to
// W L, so that both count alike.
struct Search {
  const ShipData& ship;
  double weight;
  double lcg;
  std::vector<BuoyancyPiece> pieces;

  Balance At(double aft, double fore) {
    BuoyancyPieces(ship, {aft, fore, ship.length}, pieces);
    return Integrate(pieces, ship.length);
  }
  double ForceResidual(const Balance& b) const { return (b.force - weight) / weight; }
  double MomentResidual(const Balance& b) const {
    return (b.moment - weight * lcg) / (weight * ship.length);
  }
  double Norm(const Balance& b) const {
    return std::max(std::abs(ForceResidual(b)), std::abs(MomentResidual(b)));
  }
};

constexpr double kBalanced = 1e-9;

// Damped Newton steps: each full step is halved until the residual falls.
// Stops when the residuals no longer fall (rounding) or are far below the
// tolerance. Returns whether the tolerance is met.
bool Newton(Search& s, Waterline& w) {
  Balance b = s.At(w.aft, w.fore);
  double norm = s.Norm(b);
  for (int step = 0; step < 60 && norm > 1e-14; ++step) {
    const double(&j)[2][2] = b.jacobian;
    const double det = j[0][0] * j[1][1] - j[0][1] * j[1][0];
    if (!(std::abs(det) > 0) || !std::isfinite(det)) break;
    const double f0 = b.force - s.weight;
    const double f1 = b.moment - s.weight * s.lcg;
    const double da = -(j[1][1] * f0 - j[0][1] * f1) / det;
    const double df = -(-j[1][0] * f0 + j[0][0] * f1) / det;
    bool better = false;
    for (double lambda = 1; lambda > 1e-6; lambda /= 2) {
      const Balance trial = s.At(w.aft + lambda * da, w.fore + lambda * df);
      if (s.Norm(trial) < norm) {
        w.aft += lambda * da;
        w.fore += lambda * df;
        b = trial;
        norm = s.Norm(trial);
        better = true;
        break;
      }
    }
    ++w.newtonSteps;
    if (!better) break;
  }
  return norm <= kBalanced;
}

double LowestTop(const ShipData& ship) {
  double top = std::numeric_limits<double>::infinity();
  for (const BonjeanStation& st : ship.stations) top = std::min(top, st.draft.back());
  return top;
}

// The mean draught that floats W at trim `trim` (Tf - Ta), by bisection:
// the buoyancy grows with the mean draught.
double MeanDraughtFor(Search& s, double trim) {
  double lo = -std::abs(trim) / 2;  // dry everywhere
  double hi = LowestTop(s.ship) + std::abs(trim) / 2;
  for (int i = 0; s.At(hi - trim / 2, hi + trim / 2).force < s.weight; ++i) {
    if (i == 60) {
      throw Error("GEMI COK AGIR: BONJEAN TABLOSUNUN HICBIR SU HATTI " + FormatPlain(s.weight, 1) +
                  " t AGIRLIGI TASIMIYOR");
    }
    hi += std::max(hi - lo, 1.0);
  }
  for (int i = 0; i < 200 && hi - lo > 0; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (s.At(mid - trim / 2, mid + trim / 2).force < s.weight ? lo : hi) = mid;
  }
  return lo + (hi - lo) / 2;
}

// The buoyancy's moment residual at trim `trim`, floating W: it grows as
// the bow goes down and the buoyancy moves forward.
double MomentAtTrim(Search& s, double trim, double& mean) {
  mean = MeanDraughtFor(s, trim);
  return s.At(mean - trim / 2, mean + trim / 2).moment - s.weight * s.lcg;
}

// Bisection on the trim, each trim floated by bisection on mean draught.
void Bisection(Search& s, Waterline& w) {
  double mean = 0;
  double span = std::max(LowestTop(s.ship), 1.0);
  double lo = -span, hi = span;
  for (int i = 0; MomentAtTrim(s, lo, mean) > 0 || MomentAtTrim(s, hi, mean) < 0; ++i) {
    if (i == 40) {
      throw Error("GEMI DENGEDE YUZEMIYOR: AGIRLIK MERKEZI (LCG = " + FormatPlain(s.lcg, 3) +
                  " m) BONJEAN ISTASYONLARININ (" + FormatPlain(s.ship.stations.front().x, 3) +
                  " - " + FormatPlain(s.ship.stations.back().x, 3) +
                  " m) TASIYABILECEGI YERIN DISINDA; GEMI " +
                  (s.lcg > s.ship.length / 2 ? "BASTAN" : "KICTAN") + " COK AGIR");
    }
    lo *= 2;
    hi *= 2;
  }
  for (int i = 0; i < 200; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (MomentAtTrim(s, mid, mean) < 0 ? lo : hi) = mid;
  }
  const double trim = lo + (hi - lo) / 2;
  mean = MeanDraughtFor(s, trim);
  w.aft = mean - trim / 2;
  w.fore = mean + trim / 2;
  w.fallback = true;
}

// Throws when the waterline leaves a station's table: the ship is too
// heavy for the hull as tabulated.
void CheckWithinTable(const ShipData& ship, const Waterline& w) {
  const Line line{w.aft, w.fore, ship.length};
  for (const BonjeanStation& st : ship.stations) {
    const double t = line.At(st.x);
    if (t > st.draft.back()) {
      throw Error("GEMI COK AGIR: DENGE SU HATTI X = " + FormatPlain(st.x, 3) +
                  " m ISTASYONUNDA DRAFT " + FormatPlain(t, 3) +
                  " m ILE BONJEAN TABLOSUNUN EN BUYUK DRAFTINI (" +
                  FormatPlain(st.draft.back(), 3) + " m) ASIYOR (BONJEAN DOSYASI SATIR " +
                  std::to_string(st.line) + ")");
    }
  }
}

}  // namespace

Waterline FindWaterline(const ShipData& ship, double weight, double lcg, bool newton) {
  if (!(weight > 0)) {
    throw Error("GEMI COK HAFIF: TOPLAM AGIRLIK " + FormatPlain(weight, 1) +
                " t; YUZME DENGESI ICIN SIFIRDAN BUYUK OLMALI");
  }
  Search s{ship, weight, lcg, {}};
  // Start on an even keel, at the draught that a wall-sided hull with the
  // table's displacement at its lowest top row would float at.
  const double top = LowestTop(ship);
  const double full = s.At(top, top).force;
  if (!(full > 0)) {
    throw Error("GEMI COK AGIR: BONJEAN TABLOSUNDA HIC ALAN YOK; GEMI YUZEMEZ");
  }
  Waterline w;
  w.aft = w.fore = top * std::min(weight / full, 2.0);
  if (!newton || !Newton(s, w)) {
    Bisection(s, w);
    // Not "> kBalanced": a residual that is not a number fails too.
    if (!(s.Norm(s.At(w.aft, w.fore)) <= kBalanced)) {
      throw Error("YUZME DENGESI BULUNAMADI: SU HATTI HESABI YAKINSAMADI");
    }
  }
  CheckWithinTable(ship, w);
  return w;
}

double BuoyancyAt(const ShipData& ship, const Waterline& w, double x) {
  std::vector<BuoyancyPiece> pieces;
  BuoyancyPieces(ship, {w.aft, w.fore, ship.length}, pieces);
  for (const BuoyancyPiece& p : pieces) {
    if (x >= p.x0 && x <= p.x1) {
      const double u = x - p.x0;
      return p.c[0] + p.c[1] * u + p.c[2] * u * u;
    }
  }
  return 0;
}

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
