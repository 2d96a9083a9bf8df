#include "strength/strength.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/error.h"

namespace tarvelonda {
namespace {

constexpr double kRho = 1.025;

// A hull whose sections are rectangles, breadth b0 at AP and b1 at FP
// (stations there only), tabulated up to `depth`: A = B(x) T, exactly.
ShipData WallSided(double length, double b0, double b1, double depth) {
  ShipData ship;
  ship.name = "TEST";
  ship.length = length;
  ship.density = kRho;
  ship.stations = {{0, {0, depth}, {0, b0 * depth}, 2}, {length, {0, depth}, {0, b1 * depth}, 4}};
  return ship;
}

LoadItem Load(double start, double end, double weight) { return {start, end, weight, "", 0}; }

double Relative(double value, double reference) {
  return std::abs(value - reference) / std::abs(reference);
}

TEST(StrengthTest, BoxBargeWithUniformWeightFloatsLevelWithoutShearOrMoment) {
  const ShipData box = WallSided(100, 10, 10, 12);
  const StrengthResult r = CalculateStrength(box, {Load(0, 100, 6150)});
  const double draught = 6150 / (kRho * 100 * 10);  // 6 m
  EXPECT_LT(Relative(r.waterline.aft, draught), 1e-12);
  EXPECT_LT(Relative(r.waterline.fore, draught), 1e-12);
  EXPECT_LT(Relative(r.displacement, 6150), 1e-12);
  for (const StrengthPoint* p : {&r.shearMax, &r.shearMin}) EXPECT_LT(std::abs(p->shear), 1e-9);
  for (const StrengthPoint* p : {&r.momentMax, &r.momentMin}) EXPECT_LT(std::abs(p->moment), 1e-7);
}

TEST(StrengthTest, CentralLoadOnABoxBargeSagsByTheBeamFormula) {
  // Lightship evenly spread, a load P over the middle 2a: SF = -P x / L
  // up to the load, BM(L/2) = -P L / 8 + P a / 4 (sagging).
  const double L = 100, P = 1000, a = 5;
  ShipData box = WallSided(L, 10, 10, 12);
  box.lightship = {Load(0, L, 4000)};
  const StrengthResult r = CalculateStrength(box, {Load(L / 2 - a, L / 2 + a, P)});
  EXPECT_LT(Relative(r.waterline.aft, 5000 / (kRho * L * 10)), 1e-12);
  EXPECT_LT(Relative(r.shearMin.shear, -P * (L / 2 - a) / L), 1e-9);
  EXPECT_LT(Relative(r.shearMin.x, L / 2 - a), 1e-12);
  EXPECT_LT(Relative(r.shearMax.shear, P * (L / 2 - a) / L), 1e-9);
  EXPECT_LT(Relative(r.shearMax.x, L / 2 + a), 1e-12);
  EXPECT_LT(Relative(r.momentMin.moment, -P * L / 8 + P * a / 4), 1e-9);
  EXPECT_NEAR(r.momentMin.x, L / 2, 1e-6);
  EXPECT_LT(std::abs(r.momentMax.moment), 1e-6);  // the ends
  const StrengthPoint quarter = StrengthAt(r, L / 4);
  EXPECT_LT(Relative(quarter.shear, -P / 4), 1e-9);
  EXPECT_LT(Relative(quarter.moment, -P * L / 32), 1e-9);
}

// A box of breadth B trimmed by a load P over [0, c] on top of an even
// weight w0: the draughts follow from the displacement and from
// LCB = L (Ta + 2 Tf) / (3 (Ta + Tf)).
TEST(StrengthTest, BoxTrimmedByAftHeavyLoadHasTheDraughtsOfTheLinearWaterline) {
  const double L = 120, B = 20, w0 = 100, P = 2000, c = 20;
  const ShipData box = WallSided(L, B, B, 15);
  const StrengthResult r = CalculateStrength(box, {Load(0, L, w0 * L), Load(0, c, P)});
  const double W = w0 * L + P;
  const double lcg = (w0 * L * L / 2 + P * c / 2) / W;
  const double sum = 2 * W / (kRho * B * L);  // Ta + Tf
  const double fore = 3 * sum * lcg / L - sum;
  const double aft = sum - fore;
  ASSERT_GT(aft, fore);
  EXPECT_LT(Relative(r.waterline.aft, aft), 1e-9);
  EXPECT_LT(Relative(r.waterline.fore, fore), 1e-9);
  EXPECT_LT(Relative(r.lcb, lcg), 1e-12);
  // SF(x) = ∫ w - rho B (Ta s + (Tf - Ta) s^2 / (2 L)), BM its integral.
  auto shear = [&](double x) {
    return w0 * x + P / c * std::min(x, c) - kRho * B * (aft * x + (fore - aft) * x * x / (2 * L));
  };
  auto moment = [&](double x) {
    const double inLoad = x < c ? x * x / 2 : c * c / 2 + c * (x - c);
    return w0 * x * x / 2 + P / c * inLoad -
           kRho * B * (aft * x * x / 2 + (fore - aft) * x * x * x / (6 * L));
  };
  for (double x : {5.0, 20.0, 33.3, 60.0, 101.0}) {
    EXPECT_LT(std::abs(StrengthAt(r, x).shear - shear(x)), 1e-6 * P) << x;
    EXPECT_LT(Relative(StrengthAt(r, x).moment, moment(x)), 1e-6) << x;
  }
  // The largest moment stands where the shear force is zero.
  const StrengthPoint& peak =
      std::abs(r.momentMax.moment) > std::abs(r.momentMin.moment) ? r.momentMax : r.momentMin;
  EXPECT_LT(std::abs(shear(peak.x)), 1e-9 * P);
  EXPECT_LT(Relative(peak.moment, moment(peak.x)), 1e-9);
}

// Breadth growing linearly forward, an even weight, and so a trim by the
// stern: b(x) = rho B(x) T(x) is quadratic, SF cubic and BM quartic.
TEST(StrengthTest, WallSidedHullWithNonUniformBuoyancyMatchesTheClosedForm) {
  const double L = 100, b0 = 8, b1 = 16, w0 = 90;
  const ShipData hull = WallSided(L, b0, b1, 20);
  const StrengthResult r = CalculateStrength(hull, {Load(0, L, w0 * L)});
  // ∫ B T = W / rho and ∫ x B T = W L / 2 / rho, linear in (Ta, Tf):
  // with B = b0 + k x and T = Ta + m x, m = (Tf - Ta) / L.
  const double k = (b1 - b0) / L;
  auto integral = [](double n, double x) { return std::pow(x, n + 1) / (n + 1); };
  // Coefficients of Ta and m in both equations.
  const double a11 = b0 * integral(0, L) + k * integral(1, L);
  const double a12 = b0 * integral(1, L) + k * integral(2, L);
  const double a21 = b0 * integral(1, L) + k * integral(2, L);
  const double a22 = b0 * integral(2, L) + k * integral(3, L);
  const double f1 = w0 * L / kRho;
  const double f2 = w0 * L * L / 2 / kRho;
  const double det = a11 * a22 - a12 * a21;
  const double aft = (f1 * a22 - a12 * f2) / det;
  const double m = (a11 * f2 - a21 * f1) / det;
  EXPECT_LT(Relative(r.waterline.aft, aft), 1e-9);
  EXPECT_LT(Relative(r.waterline.fore, aft + m * L), 1e-9);
  auto shear = [&](double x) {
    return w0 * x - kRho * (b0 * aft * integral(0, x) + (b0 * m + k * aft) * integral(1, x) +
                            k * m * integral(2, x));
  };
  // BM(x) = ∫0^x SF: the integrals of x^(n+1)/(n+1) are x^(n+2)/((n+1)(n+2)).
  auto bm = [&](double x) {
    auto twice = [](double n, double s) { return std::pow(s, n + 2) / ((n + 1) * (n + 2)); };
    return w0 * x * x / 2 -
           kRho * (b0 * aft * twice(0, x) + (b0 * m + k * aft) * twice(1, x) + k * m * twice(2, x));
  };
  double largest = 0;
  for (double x = 0; x <= L; x += 12.5) largest = std::max(largest, std::abs(bm(x)));
  for (double x : {10.0, 37.5, 50.0, 71.0, 90.0}) {
    EXPECT_LE(std::abs(StrengthAt(r, x).shear - shear(x)),
              1e-6 * std::abs(shear(x)) + 1e-9 * w0 * L)
        << x;
    EXPECT_LT(std::abs(StrengthAt(r, x).moment - bm(x)), 1e-6 * largest) << x;
  }
  const StrengthPoint& peak =
      std::abs(r.momentMax.moment) > std::abs(r.momentMin.moment) ? r.momentMax : r.momentMin;
  EXPECT_LT(std::abs(shear(peak.x)), 1e-9 * w0 * L);
  EXPECT_LT(Relative(peak.moment, bm(peak.x)), 1e-6);
  for (double x = 0; x <= L; x += 0.5)
    EXPECT_LE(std::abs(bm(x)), std::abs(peak.moment) * (1 + 1e-9));
  EXPECT_LT(std::abs(r.shearResidual), 1e-12);
  EXPECT_LT(std::abs(r.momentResidual), 1e-12);
}

// A ship-like hull: fine ends, sections that widen upward, many rows, so
// that a trimmed waterline crosses rows between stations.
ShipData Tabulated() {
  ShipData ship;
  ship.name = "TEST";
  ship.length = 120;
  ship.density = kRho;
  for (int i = 0; i <= 24; ++i) {
    const double x = -2 + 124.0 * i / 24;
    const double t = (x + 2) / 124;
    const double breadth = 2 + 18 * std::sin(3.14159265358979 * t) * (1 - 0.3 * t);
    BonjeanStation st{x, {}, {}, 2 + i * 25};
    for (int k = 0; k <= 24; ++k) {
      const double d = 0.5 * k;
      st.draft.push_back(d);
      st.area.push_back(breadth * (0.6 * d + 0.4 * d * d / 12));
    }
    ship.stations.push_back(st);
  }
  return ship;
}

// The area by its definition, for checking the pieces.
double AreaByDefinition(const ShipData& ship, double x, double t) {
  auto at = [t](const BonjeanStation& s) {
    if (t <= 0) return 0.0;
    for (size_t k = 1; k < s.draft.size(); ++k) {
      if (t <= s.draft[k] || k + 1 == s.draft.size()) {
        return s.area[k - 1] +
               (s.area[k] - s.area[k - 1]) * (t - s.draft[k - 1]) / (s.draft[k] - s.draft[k - 1]);
      }
    }
    return 0.0;
  };
  const auto& st = ship.stations;
  if (x < st.front().x || x > st.back().x) return 0;
  size_t i = 0;
  while (i + 2 < st.size() && x > st[i + 1].x) ++i;
  const double f = (x - st[i].x) / (st[i + 1].x - st[i].x);
  return (1 - f) * at(st[i]) + f * at(st[i + 1]);
}

std::vector<LoadItem> AftHeavyCondition() {
  return {Load(-1, 121, 3000), Load(5, 25, 1200), Load(30, 60, 2500), Load(70, 100, 1200),
          Load(110, 118, 150)};
}

TEST(StrengthTest, TrimmedTabulatedHullFloatsToTheToleranceWithExactBuoyancy) {
  const ShipData ship = Tabulated();
  const StrengthResult r = CalculateStrength(ship, AftHeavyCondition());
  ASSERT_GT(r.waterline.aft - r.waterline.fore, 0.5);  // trimmed by the stern
  EXPECT_FALSE(r.waterline.fallback);
  EXPECT_LT(Relative(r.displacement, r.weight), 1e-9);
  EXPECT_LT(std::abs(r.lcb - r.lcg) / ship.length, 1e-9);
  EXPECT_LT(std::abs(r.shearResidual), 1e-9);
  EXPECT_LT(std::abs(r.momentResidual), 1e-9);
  // The pieces' buoyancy is the definition's, point by point, and its
  // integral agrees with a fine Simpson sum of the definition.
  const Waterline& w = r.waterline;
  auto draught = [&](double x) { return w.aft + (w.fore - w.aft) * x / ship.length; };
  const int n = 200000;
  const double a = ship.stations.front().x, b = ship.stations.back().x, h = (b - a) / n;
  double simpson = 0;
  for (int i = 0; i <= n; ++i) {
    const double x = a + h * i;
    const double exact = kRho * AreaByDefinition(ship, x, draught(x));
    if (i % 997 == 0) {
      EXPECT_NEAR(BuoyancyAt(ship, r.waterline, x), exact, 1e-10 * exact) << x;
    }
    simpson += exact * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
  }
  EXPECT_LT(Relative(simpson * h / 3, r.weight), 1e-7);
}

TEST(StrengthTest, BisectionFindsTheWaterlineNewtonFinds) {
  const ShipData ship = Tabulated();
  double weight = 0, moment = 0;
  for (const LoadItem& l : AftHeavyCondition()) {
    weight += l.weight;
    moment += l.weight * (l.start + l.end) / 2;
  }
  const Waterline newton = FindWaterline(ship, weight, moment / weight);
  const Waterline bisection = FindWaterline(ship, weight, moment / weight, false);
  EXPECT_TRUE(bisection.fallback);
  EXPECT_NEAR(bisection.aft, newton.aft, 1e-8);
  EXPECT_NEAR(bisection.fore, newton.fore, 1e-8);
  EXPECT_LE(newton.newtonSteps, 8);
}

TEST(StrengthTest, NoWaterlineWithinTheTableIsAnErrorThatSaysWhichWay) {
  const ShipData ship = Tabulated();
  struct Case {
    std::vector<LoadItem> loads;
    const char* says;
  } cases[] = {
      {{Load(0, 120, 60000)}, "GEMI COK AGIR: DENGE SU HATTI X ="},
      {{Load(0, 10, 9000), Load(10, 120, 1000)}, "GEMI KICTAN COK YUKLU: AGIRLIK MERKEZI LCG ="},
      {{Load(110, 120, 9000), Load(0, 110, 1000)}, "GEMI BASTAN COK YUKLU: AGIRLIK MERKEZI LCG ="},
      {{Load(0, 120, 0)}, "GEMI COK HAFIF"},
      {{Load(0, 120, -50)}, "GEMI COK HAFIF"},
  };
  for (const Case& c : cases) {
    try {
      CalculateStrength(ship, c.loads);
      ADD_FAILURE() << c.says;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(StrengthTest, PercentagesUseTheAllowableInterpolatedAtEachPointForTheSign) {
  const double L = 100, P = 1000, a = 5;
  ShipData box = WallSided(L, 10, 10, 12);
  box.lightship = {Load(0, L, 4000)};
  box.hasAllowables = true;
  // Sagging -P L / 8 + P a / 4 = -11250 t m at midship; SF -/+ 450 t at 45
  // and 55 m.
  box.allowables.rows = {{0, 500, 300, 9000, 10000, {1000, 600, 18000, 20000}, 2},
                         {100, 500, 500, 9000, 20000, {1000, 1000, 18000, 40000}, 3}};
  box.allowables.hasHarbour = true;
  const StrengthResult r = CalculateStrength(box, {Load(L / 2 - a, L / 2 + a, P)});
  EXPECT_NEAR(r.momentMin.momentSea.allowable, 15000, 1e-6);
  EXPECT_NEAR(r.momentMin.momentSea.percent, 75, 1e-6);
  EXPECT_NEAR(r.momentMin.momentHarbour.percent, 37.5, 1e-6);
  EXPECT_NEAR(r.shearMin.shearSea.allowable, 390, 1e-9);  // negative shear at 45 m
  EXPECT_NEAR(r.shearMin.shearSea.percent, 100 * 450 / 390.0, 1e-6);
  EXPECT_NEAR(r.shearMax.shearSea.percent, 90, 1e-6);
  EXPECT_TRUE(r.exceeded);
  EXPECT_NEAR(r.largestPercentSea, 100 * 450 / 390.0, 1e-6);
  ASSERT_EQ(r.readouts.size(), 2u);
  EXPECT_EQ(r.readouts[0].x, 0);
}

TEST(StrengthTest, LoadsBeyondTheStationsAreListed) {
  ShipData box = WallSided(100, 10, 10, 12);
  box.lightship = {Load(0, 100, 4000), Load(-3, 1, 20)};
  const StrengthResult r = CalculateStrength(box, {Load(10, 20, 100), Load(99, 101, 10)});
  EXPECT_EQ(r.loadsOffHull, (std::vector<int>{1, 3}));
  EXPECT_LT(std::abs(r.shearResidual), 1e-12);
}

TEST(StrengthTest, TheLargestShareCountsLocalPeaksWhereTheAllowableIsSmall) {
  ShipData box = WallSided(100, 10, 10, 12);
  box.lightship = {Load(0, 100, 4000)};
  box.hasAllowables = true;
  // Sagging allowed freely aft of 50 m, little forward of 51 m.
  box.allowables.rows = {{0, 1e6, 1e6, 1e6, 1e6, {}, 2},
                         {50, 1e6, 1e6, 1e6, 1e6, {}, 3},
                         {51, 1e6, 1e6, 1e6, 100, {}, 4},
                         {100, 1e6, 1e6, 1e6, 100, {}, 5}};
  const StrengthResult r =
      CalculateStrength(box, {Load(15, 35, 1500), Load(60, 90, 600), Load(40, 55, -200)});
  double sampled = 0;
  for (double x = 0; x <= 100; x += 0.01) {
    StrengthPoint p = StrengthAt(r, x);
    MeasureAgainstAllowables(box, p);
    sampled = std::max(sampled, p.momentSea.percent);
  }
  EXPECT_GT(sampled, r.momentMin.momentSea.percent + 1);  // not at the global extreme
  EXPECT_GE(r.largestPercentSea, sampled);
  EXPECT_LT(r.largestPercentSea, sampled * (1 + 1e-6));
}

}  // namespace
}  // namespace tarvelonda
