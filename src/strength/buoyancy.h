// The buoyancy of a hull at a straight waterline, in closed form, piece by
// piece: what the waterline search and the shear force and bending moment
// share.
#pragma once

#include <vector>

#include "strength/ship_file.h"

namespace tarvelonda {

// b(u) = c[0] + c[1] u + c[2] u^2 on [x0, x1], u = x - x0, and its
// derivative by the local draught, db/dT(u) = g[0] + g[1] u.
struct BuoyancyPiece {
  double x0, x1;
  double c[3];
  double g[2];
};

// The waterline T(x), straight from Ta at AP to Tf at FP.
struct StraightWaterline {
  double aft, fore, length;
  double At(double x) const { return aft + (fore - aft) * x / length; }
};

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

// The pieces of the buoyancy along the ship at the waterline `line`.
void BuoyancyPieces(const ShipData& ship, const StraightWaterline& line,
                    std::vector<BuoyancyPiece>& pieces);

// The buoyancy's force and moment over the pieces, with their derivatives.
Balance Integrate(const std::vector<BuoyancyPiece>& pieces, double length);

}  // namespace tarvelonda
