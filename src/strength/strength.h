// Longitudinal strength in still water: the weight and buoyancy along the
// ship, the waterline at which she floats, and the shear force and bending
// moment they give, against the allowables. Everything is integrated in
// closed form, piece by piece, so nothing depends on a station count.
#pragma once

#include <string>
#include <vector>

#include "strength/ship_file.h"
#include "task/task_data.h"

namespace tarvelonda {

// The draughts at which the buoyancy balances the weight and its moment.
struct Waterline {
  double aft = 0;   // Ta at AP (x = 0), m
  double fore = 0;  // Tf at FP (x = boy), m
  int newtonSteps = 0;
  bool fallback = false;  // Newton did not settle; found by bisection
};

// One interval on which the net load q = w - b is a polynomial in
// u = x - x0: q(u) = q[0] + q[1] u + q[2] u^2, with the shear force and
// bending moment at its start.
struct StrengthPiece {
  double x0 = 0;
  double x1 = 0;
  double weight = 0;   // w, t/m, constant on the piece
  double buoyancy[3];  // b(u), t/m
  double shear0 = 0;   // SF(x0), t
  double moment0 = 0;  // BM(x0), t m
};

// The allowable at one x, interpolated, and what share of it a value uses.
struct Usage {
  double allowable = 0;  // for the value's sign; 0 without allowables
  double percent = 0;    // 100 |value| / allowable; 0 without allowables
};

struct StrengthPoint {
  double x = 0;
  double shear = 0;     // t
  double moment = 0;    // t m, positive in hogging
  double weight = 0;    // w, t/m, just forward of x (at the last end, just aft)
  double buoyancy = 0;  // b, t/m, likewise
  Usage shearSea, momentSea, shearHarbour, momentHarbour;
};

struct StrengthResult {
  double weight = 0;        // W, t: the lightship and the condition
  double lcg = 0;           // m from AP
  double displacement = 0;  // t, the buoyancy found
  double lcb = 0;           // m from AP
  Waterline waterline;
  double shearResidual = 0;           // SF(end) / W
  double momentResidual = 0;          // BM(end) / (W boy)
  std::vector<StrengthPiece> pieces;  // ascending, end to end
  std::vector<StrengthPoint> readouts;
  // The extremes along the whole length, with their x.
  StrengthPoint shearMax, shearMin, momentMax, momentMin;
  bool hasAllowables = false;
  bool hasHarbour = false;
  // The largest shares of the allowables: at the read-out points, the
  // piece ends and every local peak of SF and BM.
  double largestPercentSea = 0;
  double largestPercentHarbour = 0;
  // The same of the sea allowables, for SF and BM apart.
  double largestShearPercentSea = 0;
  double largestMomentPercentSea = 0;
  bool exceeded = false;  // some percentage above 100
  // The loads (0-based, lightship first) lying beyond the Bonjean
  // stations, where the hull gives no buoyancy.
  std::vector<int> loadsOffHull;
};

// Largest end residual that still counts as a ship in equilibrium.
constexpr double kEndResidualLimit = 0.005;

// The draughts at which the hull floats `weight` with its centre at `lcg`.
// Newton's method on the two residuals, with bisection on mean draught
// and trim when Newton does not settle (`newton` false: bisection only,
// for tests). Throws Error when no waterline within the table floats the
// ship: too heavy (naming the station whose table is left), or too light.
Waterline FindWaterline(const ShipData& ship, double weight, double lcg, bool newton = true);

// b(x), t/m, at the waterline.
double BuoyancyAt(const ShipData& ship, const Waterline& w, double x);

// The strength of a condition: the ship's lightship with `loads`. Throws
// Error as FindWaterline does, and when an end residual exceeds
// kEndResidualLimit.
StrengthResult CalculateStrength(const ShipData& ship, const std::vector<LoadItem>& loads);

// SF, BM, w and b at x, from the pieces (SF and BM held beyond the ends,
// w and b zero there).
StrengthPoint StrengthAt(const StrengthResult& r, double x);

// Fills in the point's allowables and percentages, when the ship has
// allowables.
void MeasureAgainstAllowables(const ShipData& ship, StrengthPoint& point);

}  // namespace tarvelonda
