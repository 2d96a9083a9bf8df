/*
 * Tests for ComputeDistribution: hand-worked tasks whose station values, pass counts and centres
 * of gravity are known exactly, the error message for each failure, the station-update limit, and
 * agreement bit for bit with DenseReference, a second implementation that fills a full table of
 * every load against every station. MakeTask, from task_writer, builds each task from a range, a
 * station count and loads. The comparisons run over random tasks from a fixed seed and over
 * hand-picked tasks that take thousands of passes to balance.
 */
#include "calc/distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "base/error.h"
#include "base/format.h"
#include "task/task_file.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

LoadItem Load(double start, double end, double weight) { return {start, end, weight, "", 0}; }

// Returns the Error text, or an empty string when the calculation succeeds.
std::string ErrorOf(const TaskData& task) {
  try {
    ComputeDistribution(task);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(ComputeDistribution, WholeRangeLoadNeedsNoCorrection) {
  // 80 t over 40 m gives 2 t/m at stations 10 m apart; the trapezoid sum (4 intervals of 2 t/m)
  // times 10 m is exactly 80, so no pass runs; the centre is 400/20... that is, 200 t·m over a
  // value sum of 10, giving 20 m.
  const auto r = ComputeDistribution(MakeTask(0, 40, 5, {Load(0, 40, 80)}));
  EXPECT_EQ(r.totalLoad, 80);
  EXPECT_EQ(r.length, 40);
  EXPECT_EQ(r.stationX, (std::vector<double>{0, 10, 20, 30, 40}));
  EXPECT_EQ(r.stationQ, (std::vector<double>{2, 2, 2, 2, 2}));
  EXPECT_EQ(r.passes, 0);
  EXPECT_EQ(r.centreOfGravity, 20);
}

TEST(ComputeDistribution, LoadBetweenStationsIsSpreadOverTheSpan) {
  // No station (0, 20, 40) lies in 5–15 m, so every value starts at 0; the shortfall 10 t over the
  // 40 m span adds 0.25 t/m to each station, which then integrates to exactly 10.
  const auto r = ComputeDistribution(MakeTask(0, 40, 3, {Load(5, 15, 10)}));
  EXPECT_EQ(r.stationQ, (std::vector<double>{0.25, 0.25, 0.25}));
  EXPECT_EQ(r.passes, 1);
  EXPECT_EQ(r.centreOfGravity, 20);
}

TEST(ComputeDistribution, ExcessIsRemovedUniformly) {
  // Stations 4–6 carry 5 + 10 t/m and the rest 5, integrating to 80 t against 70; the excess of
  // -10 t over the 10 m span lowers every station by 1.
  const auto r = ComputeDistribution(MakeTask(0, 10, 11, {Load(0, 10, 50), Load(4, 6, 20)}));
  EXPECT_EQ(r.stationQ, (std::vector<double>{4, 4, 4, 4, 14, 14, 14, 4, 4, 4, 4}));
  EXPECT_EQ(r.passes, 1);
  EXPECT_EQ(r.centreOfGravity, 5);
}

TEST(ComputeDistribution, RampsAtTheLoadEndsTakeTwentyTwoPasses) {
  // Eleven stations at 10 t/m integrate to 11q = 110; each pass removes (100 - 11q)/40 per
  // station, so the error shrinks by 29/40 a pass and first falls below 0.01 after 22 passes, with
  // q near 100/11.
  const auto r = ComputeDistribution(MakeTask(0, 40, 41, {Load(10, 20, 100)}));
  EXPECT_EQ(r.passes, 22);
  EXPECT_EQ(r.centreOfGravity, 15);
  for (int j = 0; j < 41; ++j) {
    if (j >= 10 && j <= 20) {
      EXPECT_NEAR(r.stationQ[j], 9.09, 0.005) << j;
    } else {
      EXPECT_EQ(r.stationQ[j], 0) << j;
    }
  }
}

TEST(ComputeDistribution, StationsComeFromRepeatedAddition) {
  const auto r = ComputeDistribution(MakeTask(0, 1, 11, {Load(0, 1, 1), Load(1, 2, 5)}));
  // Ten additions of 0.1 end just below 1, which keeps the second load away from the last station.
  EXPECT_EQ(r.stationX[10], 0.9999999999999999);
  // The second load starts at 1 m and so reaches no station: its 5 t is
  // spread evenly, 5 t/m on top of the first load's 1 t/m.
  EXPECT_EQ(r.stationQ[0], 6.0000000000000009);
  EXPECT_EQ(r.totalLoad, 6);
}

TEST(ComputeDistribution, LoadsThatReachNoStationStillCount) {
  // Outside the range, between two stations, and reversed.
  for (const LoadItem& load : {Load(50, 60, 40), Load(10.2, 10.4, 40), Load(30, 20, 40)}) {
    // None of these loads covers a station, so the 40 t becomes 1 t/m everywhere.
    const auto r = ComputeDistribution(MakeTask(0, 40, 41, {load}));
    for (double q : r.stationQ) EXPECT_EQ(q, 1);
  }
}

TEST(ComputeDistribution, NegativeLoadWithinToleranceNeedsNoPass) {
  // -0.5 t/m over 10 m integrates to exactly -5, so the values stay negative: the clamp to zero
  // only runs inside a pass.
  const auto r = ComputeDistribution(MakeTask(0, 10, 11, {Load(0, 10, -5)}));
  EXPECT_EQ(r.passes, 0);
  for (double q : r.stationQ) EXPECT_EQ(q, -0.5);
}

TEST(ComputeDistribution, PositiveWeightEndsWithNoNegativeValue) {
  // Stations in 20–30 m start at 1 - 40 = -39 t/m; with more than one pass they must have been
  // clamped to zero.
  const auto r = ComputeDistribution(
      MakeTask(0, 100, 101, {Load(0, 100, 100), Load(20, 30, -400), Load(60, 61, 900)}));
  for (double q : r.stationQ) EXPECT_GE(q, 0);
  EXPECT_GT(r.passes, 1);
}

TEST(ComputeDistribution, FailuresAreReportedNotComputed) {
  struct Case {
    TaskData task;
    const char* message;
  };
  // The line number set here is the one the message reports for the zero-length load.
  TaskData located = MakeTask(0, 40, 5, {Load(0, 40, 1), Load(12.5, 12.5, 10)});
  located.loads[1].line = 39;
  // In order: a zero-length load, a zero-length range, no loads at all, a single station, one
  // intensity that overflows, and two finite intensities whose sum at the first station overflows.
  const Case cases[] = {
      {located,
       "YUK 2 (GOREV DOSYASI SATIR 39): BASLANGIC VE BITIM KOORDINATLARI ESIT (12.500 m); "
       "YUK UZUNLUGU SIFIR OLAMAZ"},
      {MakeTask(5, 5, 11, {Load(0, 10, 50)}),
       "HESAP ARALIGININ UZUNLUGU SIFIR (BASLANGIC = BITIM = 5.000 m); YUK DAGILIMI "
       "DUZELTILEMEZ"},
      {MakeTask(0, 40, 5, {}),
       "DUZELTILMIS KESIT DEGERLERININ TOPLAMI SIFIR; AGIRLIK MERKEZI HESAPLANAMAZ"},
      {MakeTask(0, 40, 1, {Load(0, 40, 1)}), "KESIT SAYISI 1; EN AZ 2 KESIT GEREKLI"},
      {MakeTask(0, 1, 2, {Load(0, 1e-10, 1e300)}),
       "YUK 1: YUK YOGUNLUGU SAYI SINIRINI ASIYOR (AGIRLIK / UZUNLUK)"},
      {MakeTask(0, 1, 2, {Load(0, 1e-8, 1e300), Load(0, 1e-8, 1e300)}),
       "KESIT 1: YUKLERIN TOPLAM YOGUNLUGU SAYI SINIRINI ASIYOR"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.task), c.message);
}

TEST(ComputeDistribution, TheUpdateLimitLooksAtTheBalanceReachedFirst) {
  // One pass over 11 stations balances this task: a limit of 11 updates is
  // reached by the very pass that balances it.
  const TaskData oneShot = MakeTask(0, 10, 11, {Load(0, 10, 50), Load(4, 6, 20)});
  // A limit equal to the updates the balancing pass needs does not trip the guard.
  EXPECT_EQ(ComputeDistribution(oneShot, 11).passes, 1);
  // This one needs 22 passes over its 11 loaded stations.
  const TaskData ramps = MakeTask(0, 40, 41, {Load(10, 20, 100)});
  EXPECT_EQ(ComputeDistribution(ramps, 22 * 11).passes, 22);
  try {
    // Twenty-one passes' worth of updates stops the correction, and the message names pass 21.
    ComputeDistribution(ramps, 21 * 11);
    FAIL() << "the limit was not applied";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("YUKLER DENGELENEMIYOR: DUZELTME 21. GECISTE", 0), 0u)
        << e.what();
  }
}

TEST(ComputeDistribution, HopelessCorrectionsEndWithAnError) {
  const TaskData cases[] = {
      MakeTask(10, 0, 11, {Load(0, 10, 50)}),  // range end before its start
      MakeTask(0, 10, 11, {Load(0, 5, -5)}),   // -5 t that needs a pass
      MakeTask(0, 7, 7, {Load(0, 7, 7e17)}),   // too large to correct
  };
  for (const TaskData& task : cases) {
    // Only the message's opening words are checked.
    EXPECT_EQ(ErrorOf(task).rfind("YUKLER DENGELENEMIYOR", 0), 0u) << ErrorOf(task);
  }
}

// The calculation as first written down: a full table of contributions,
// every load against every station.
struct Dense {
  // Station coordinates, their values and the centre; ok is set only when the balance is reached
  // within maxPasses.
  std::vector<double> x, q;
  double cog = 0;
  bool ok = false;
};

Dense DenseReference(const TaskData& t, int maxPasses = 100000) {
  const int n = t.loadCount, ns = t.stationCount;
  Dense d;
  double w = 0;
  for (int k = 0; k < n; ++k) w = w + t.loads[k].weight;
  std::vector<double> si(n), ei(n);
  for (int k = 0; k < n; ++k) {
    double len = t.loads[k].end - t.loads[k].start;
    si[k] = t.loads[k].weight / len;
    ei[k] = si[k];
  }
  const double length = t.rangeEnd - t.rangeStart;
  const double dx = length / (ns - 1);
  std::vector<std::vector<double>> c(n, std::vector<double>(ns));
  d.x.assign(ns, 0);
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < ns; ++j) c[k][j] = 0;
    double x = t.rangeStart;
    // Stations come from repeated addition of dx, starting again at rangeStart for each load.
    for (int j = 0; j < ns; ++j) {
      if (x >= t.loads[k].start && x <= t.loads[k].end) {
        double slope = (ei[k] - si[k]) / (t.loads[k].end - t.loads[k].start);
        c[k][j] = si[k] + (x - t.loads[k].start) * slope;
      }
      d.x[j] = x;
      x = x + dx;
    }
  }
  d.q.assign(ns, 0);
  for (int j = 0; j < ns; ++j) {
    d.q[j] = 0;
    // Contributions add in load order at each station; another order could change the last bit.
    for (int k = 0; k < n; ++k) d.q[j] = d.q[j] + c[k][j];
  }
  std::vector<double> g(ns);
  for (int pass = 0; pass < maxPasses; ++pass) {
    // The span is taken from the stations themselves, which repeated addition can leave short of
    // length.
    double span = d.x[ns - 1] - d.x[0];
    for (int j = 0; j < ns; ++j) g[j] = 0;
    for (int j = 0; j < ns - 1; ++j) g[j + 1] = g[j] + (d.q[j] + d.q[j + 1]) / 2;
    double integral = g[ns - 1] * span / (ns - 1);
    double f = w - integral;
    if (std::fabs(f) < 0.01) {
      double moment = 0, sum = 0;
      for (int j = 0; j < ns; ++j) {
        moment = moment + d.x[j] * d.q[j];
        sum = sum + d.q[j];
      }
      // A value sum of zero gives a centre that is not finite; ok is still set.
      d.cog = moment / sum;
      d.ok = true;
      return d;
    }
    for (int j = 0; j < ns; ++j) {
      d.q[j] = d.q[j] + f / span;
      // Every station moves by the same f/span, then any value below zero is clamped to it.
      if (d.q[j] < 0) d.q[j] = 0;
    }
  }
  return d;
}

// Compares representations, so +0 and -0 differ and a NaN matches only the same bits.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ComputeDistribution, MatchesTheDenseTableBitForBit) {
  // A fixed seed keeps the 400 trials the same on every run.
  std::mt19937_64 rng(20261213);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int compared = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const double a = pick(0, 3) == 0 ? uniform(-50, 50) : pick(-20, 20) * 0.5;
    // One length in ten is negative, giving a range that ends before it starts.
    const double length = pick(0, 9) == 0 ? -uniform(1, 100) : uniform(0.5, 200);
    const int ns = pick(2, 250);
    std::vector<LoadItem> loads;
    const int n = pick(0, 30);
    const double dx = length / (ns - 1);
    for (int k = 0; k < n; ++k) {
      double s, e;
      if (pick(0, 1) == 0) {  // ends on the station grid, to test the boundaries
        // Ends placed on station multiples exercise the inclusive bounds of the coverage test.
        s = a + pick(-2, ns) * dx;
        e = s + pick(1, ns) * dx;
      } else {
        s = a + uniform(-0.2, 1.1) * length;
        e = s + uniform(-0.1, 0.8) * std::fabs(length);
      }
      // A zero-length load would only reach the error already tested above.
      if (e == s) e = s + 1;
      const double weight = pick(0, 7) == 0 ? -uniform(0, 50) : uniform(0, 1000);
      loads.push_back(Load(s, e, weight));
    }
    const TaskData task = MakeTask(a, a + length, ns, loads);
    const Dense d = DenseReference(task);
    DistributionResult r;
    try {
      r = ComputeDistribution(task);
    } catch (const Error&) {
      // A thrown error is accepted only where the reference failed or found no finite centre.
      EXPECT_FALSE(d.ok && std::isfinite(d.cog)) << "trial " << trial;
      continue;
    }
    ASSERT_TRUE(d.ok) << "trial " << trial;
    ++compared;
    for (int j = 0; j < ns; ++j) {
      ASSERT_TRUE(SameBits(r.stationX[j], d.x[j])) << "trial " << trial << " x " << j;
      ASSERT_TRUE(SameBits(r.stationQ[j], d.q[j])) << "trial " << trial << " q " << j;
    }
    ASSERT_TRUE(SameBits(r.centreOfGravity, d.cog)) << "trial " << trial;
  }
  // Most trials must reach the comparison, so the test cannot pass by throwing everywhere.
  EXPECT_GT(compared, 300);
}

// The reference gets its own pass limit, sized per case, and must balance within it.
void ExpectSameAsDense(const TaskData& task, const char* name, int maxPasses) {
  const Dense d = DenseReference(task, maxPasses);
  ASSERT_TRUE(d.ok) << name;
  const DistributionResult r = ComputeDistribution(task);
  for (int j = 0; j < task.stationCount; ++j) {
    ASSERT_TRUE(SameBits(r.stationX[j], d.x[j])) << name << " x " << j;
    ASSERT_TRUE(SameBits(r.stationQ[j], d.q[j])) << name << " q " << j;
  }
  ASSERT_TRUE(SameBits(r.centreOfGravity, d.cog)) << name;
}

// Tasks whose correction takes thousands of passes, most of them over a
// few stations that still carry load: the passes that skip the stations
// holding +0 must give the same bits as passes over every station.
TEST(ComputeDistribution, SlowCorrectionsMatchTheDenseTableBitForBit) {
  const struct {
    const char* name;
    TaskData task;
    int maxPasses;
  } cases[] = {
      {"spike at the end", MakeTask(0, 1999, 2000, {Load(1998.999, 1999, 1000)}), 80000},
      {"spike at the start", MakeTask(0, 399, 400, {Load(0, 0.001, 500)}), 20000},
      {"two spikes", MakeTask(0, 299, 300, {Load(0, 0.002, 300), Load(298.999, 299, 700)}), 20000},
      {"narrow block over the last stations",
       MakeTask(-10, 489, 500, {Load(485.5, 489, 9000), Load(0, 400, 40)}), 20000},
      {"negative load left over",
       MakeTask(0, 100, 201, {Load(0, 100, 100), Load(40, 60, -300), Load(99.9, 100, 800)}), 20000},
      {"enormous range", MakeTask(40, 5.8e30, 300, {Load(39, 41, 3460)}), 200000},
      {"spike in the middle", MakeTask(0, 999, 1000, {Load(500, 500.001, 2000)}), 40000},
      {"two blocks with a gap", MakeTask(0, 10, 11, {Load(0, 6, 500), Load(8, 10, 500)}), 20000},
  };
  for (const auto& c : cases) ExpectSameAsDense(c.task, c.name, c.maxPasses);
}

// The two halves of a trapezoid added in the other order give another
// last bit here, and another printed digit.
TEST(ComputeDistribution, TrapezoidHalvesAddInTheirOrder) {
  const DistributionResult r =
      ComputeDistribution(MakeTask(0, 10, 11, {Load(0, 6, 500), Load(8, 10, 500)}));
  for (int j = 0; j < 7; ++j) {
    EXPECT_EQ(r.stationQ[j], 64.815) << "station " << j + 1;
    // The value must be exactly the double nearest 64.815, which prints as 64.81 to two places.
    EXPECT_EQ(FormatFixed(r.stationQ[j], 4, 2), "  64.81") << "station " << j + 1;
  }
}

TEST(ComputeDistribution, MessagesWriteNumbersInFull) {
  // The coordinate is written with three decimals.
  EXPECT_EQ(ErrorOf(MakeTask(12345.5, 12345.5, 11, {Load(0, 10, 50)})),
            "HESAP ARALIGININ UZUNLUGU SIFIR (BASLANGIC = BITIM = 12345.500 m); YUK DAGILIMI "
            "DUZELTILEMEZ");
  const std::string hopeless = ErrorOf(MakeTask(0, 7, 7, {Load(0, 7, 7e17)}));
  // The total is written out in full as fixed-point digits, and no percent sign reaches the text.
  EXPECT_EQ(hopeless.find('%'), std::string::npos) << hopeless;
  EXPECT_NE(hopeless.find("TOPLAM YUK = 700000000000000000.00 t"), std::string::npos) << hopeless;
}

// Found by fuzzing: a range of 40 m to 5.8e88 m whose loads all stand at
// the first station balances only after 706,309 passes, at 40 m.
TEST(ComputeDistribution, EnormousRangeBalancesAsTheDenseTableDoes) {
  // The task is read from a file under the test data directory, not built with MakeTask.
  const TaskData task = ReadTaskFile(std::string(TARVELONDA_TEST_DATA) + "/enormous-range.TSK");
  ExpectSameAsDense(task, "enormous range", 1000000);
  const DistributionResult r = ComputeDistribution(task);
  EXPECT_EQ(r.passes, 706309);
  EXPECT_EQ(FormatFixed(r.centreOfGravity, 3, 3), " 40.000");
}
}  // namespace
}  // namespace tarvelonda
