#include <algorithm>
#include <cmath>
#include <limits>

#include "base/error.h"
#include "base/format.h"
#include "strength/buoyancy.h"
#include "strength/strength.h"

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

void AddCrossings(const BonjeanStation& s, const StraightWaterline& line, double xa, double xb,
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

void StationInterval(const BonjeanStation& s0, const BonjeanStation& s1,
                     const StraightWaterline& line, double density, std::vector<double>& cuts,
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

}  // namespace

void BuoyancyPieces(const ShipData& ship, const StraightWaterline& line,
                    std::vector<BuoyancyPiece>& pieces) {
  pieces.clear();
  std::vector<double> cuts;
  for (size_t i = 0; i + 1 < ship.stations.size(); ++i) {
    StationInterval(ship.stations[i], ship.stations[i + 1], line, ship.density, cuts, pieces);
  }
}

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

namespace {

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
// heavy for the hull as tabulated, or, where the mean draught is within
// every station's table, loaded so far to one end that the trim runs off it.
void CheckWithinTable(const ShipData& ship, const Waterline& w, double lcg) {
  const StraightWaterline line{w.aft, w.fore, ship.length};
  const bool trimmed = (w.aft + w.fore) / 2 <= LowestTop(ship);
  for (const BonjeanStation& st : ship.stations) {
    const double t = line.At(st.x);
    if (t <= st.draft.back()) continue;
    const std::string where = "DENGE SU HATTI X = " + FormatPlain(st.x, 3) +
                              " m ISTASYONUNDA DRAFT " + FormatPlain(t, 3) +
                              " m ILE BONJEAN TABLOSUNUN EN BUYUK DRAFTINI (" +
                              FormatPlain(st.draft.back(), 3) + " m, BONJEAN DOSYASI SATIR " +
                              std::to_string(st.lastLine) + ") ASIYOR";
    if (trimmed) {
      throw Error(std::string("GEMI ") + (lcg > ship.length / 2 ? "BASTAN" : "KICTAN") +
                  " COK YUKLU: AGIRLIK MERKEZI LCG = " + FormatPlain(lcg, 3) +
                  " m; TRIM TABLONUN DISINA CIKIYOR: " + where);
    }
    throw Error("GEMI COK AGIR: " + where);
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
  CheckWithinTable(ship, w, lcg);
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

}  // namespace tarvelonda
