// The example ship in examples/: its Bonjean table is the hull formula that
// GEMI.toml names, and its conditions float as the README says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/format.h"
#include "run/csv.h"
#include "run/strength_run.h"
#include "strength/ship_file.h"
#include "strength/strength.h"
#include "task/task_file.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

const std::filesystem::path kExamples = TARVELONDA_EXAMPLES;

// The hull of M/V ORNEK (L = 120 m, B = 20 m, table up to D = 11 m):
//   A(x, T) = B T (s + 0.3 (1 - s) T / D)
// with the fullness s of the sections along the length, xi = x / L:
//   s = 1 - 0.85 ((0.3 - xi) / 0.3)^2    aft of xi = 0.3 (0.15 at AP)
//   s = 1                                the parallel middle body
//   s = 1 - 0.95 ((xi - 0.62) / 0.38)^2  forward of xi = 0.62 (0.05 at FP)
// and flare above the waterline in the fine ends. Stations every 6 m,
// draughts every 0.5 m, areas rounded to 0.001 m2.
std::string ExampleBonjean() {
  const double length = 120, breadth = 19, depth = 11;
  std::string csv = CsvRecord({"X_M", "DRAFT_M", "ALAN_M2"});
  for (int i = 0; i <= 20; ++i) {
    const double x = 6.0 * i;
    const double xi = x / length;
    const double aft = (0.28 - xi) / 0.28;
    const double fore = (xi - 0.72) / 0.28;
    const double s = xi < 0.28 ? 1 - 0.88 * aft * aft : xi > 0.72 ? 1 - 0.8 * fore * fore : 1;
    for (int k = 0; k <= 22; ++k) {
      const double t = 0.5 * k;
      const double area = breadth * t * (s + 0.3 * (1 - s) * t / depth);
      csv += CsvRecord({FormatPlain(x, 1), FormatPlain(t, 2), FormatPlain(area, 3)});
    }
  }
  return csv;
}

TEST(ExampleShip, BonjeanTableIsTheHullFormulaOfTheShipFile) {
  const std::filesystem::path table = kExamples / "gemi" / "bonjean.csv";
  // TARVELONDA_WRITE_EXAMPLE=1 writes the table anew after a change of
  // the formula.
  if (std::getenv("TARVELONDA_WRITE_EXAMPLE")) WriteBytes(table, ExampleBonjean());
  EXPECT_EQ(ReadBytes(table), ExampleBonjean());
  EXPECT_NE(ReadBytes(kExamples / "GEMI.toml").find("A(x, T) = B T (s + 0.3 (1 - s) T / D)"),
            std::string::npos);
}

TEST(ExampleShip, TheExampleConditionFloatsWithinTheAllowablesAndTheSecondExceedsThem) {
  const ShipData ship = ReadShip(kExamples / "GEMI.toml");
  EXPECT_EQ(ship.stations.size(), 21u);
  ASSERT_TRUE(ship.hasAllowables);
  EXPECT_TRUE(ship.allowables.hasHarbour);
  const StrengthResult full =
      CalculateStrength(ship, ReadTaskFile(kExamples / "Tarvelonda.TSK").loads);
  const Waterline& w = full.waterline;
  EXPECT_GT(w.aft, 6.5);
  EXPECT_LT(w.aft, 8.0);
  EXPECT_GT(w.aft - w.fore, 0);  // by the stern
  EXPECT_LT(w.aft - w.fore, 1.0);
  EXPECT_FALSE(full.exceeded);
  EXPECT_GT(full.largestPercentSea, 30);
  EXPECT_LT(full.largestPercentSea, 80);
  const StrengthResult heavy =
      CalculateStrength(ship, ReadTaskFile(kExamples / "Orta_Ambarlar_Agir.TSK").loads);
  EXPECT_TRUE(heavy.exceeded);
  EXPECT_GT(heavy.momentMin.momentSea.percent, 100);  // sagging
  EXPECT_LT(heavy.largestPercentHarbour, 100);
  EXPECT_LT(std::abs(heavy.waterline.aft - heavy.waterline.fore), 1.0);
}

}  // namespace
}  // namespace tarvelonda
