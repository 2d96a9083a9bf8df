#include "draw/comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "draw/canvas.h"

namespace tarvelonda {
namespace {

TEST(Comparison, TicksAtRoundSteps) {
  const struct {
    double low, high;
    int wanted;
    std::vector<double> values;
    int decimals;
  } cases[] = {
      {0, 120, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, 0},
      {0, 121.9, 6, {0, 20, 40, 60, 80, 100, 120}, 0},
      {-12, 37, 5, {-10, 0, 10, 20, 30}, 0},
      {0, 1, 4, {0, 0.2, 0.4, 0.6, 0.8, 1}, 1},
      {5, 5, 4, {}, 0},
  };
  for (const auto& c : cases) {
    const Ticks t = NiceTicks(c.low, c.high, c.wanted);
    ASSERT_EQ(t.values.size(), c.values.size()) << c.low << " " << c.high;
    for (size_t i = 0; i < t.values.size(); ++i) EXPECT_NEAR(t.values[i], c.values[i], 1e-12);
    EXPECT_EQ(t.decimals, c.decimals) << c.low << " " << c.high;
  }
}

TEST(Comparison, TickLabels) {
  EXPECT_EQ(TickLabel(-40, 0), "-40");
  EXPECT_EQ(TickLabel(0.2, 1), "0.2");
  EXPECT_EQ(TickLabel(120, 0), "120");
}

TEST(Comparison, InterpolatedBetweenStations) {
  const std::vector<double> x = {0, 10, 20}, q = {4, 8, 2};
  const struct {
    double at;
    std::optional<double> q;
  } cases[] = {{0, 4},
               {5, 6},
               {10, 8},
               {12.5, 6.5},
               {20, 2},
               {-0.1, std::nullopt},
               {20.1, std::nullopt},
               {NAN, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Interpolate(x, q, c.at), c.q) << c.at;
  // Falling coordinates read alike.
  EXPECT_EQ(Interpolate({20, 10, 0}, {2, 8, 4}, 5), 6);
}

std::vector<Condition> TwoConditions() {
  return {{"/gemi/kalkis.tsk", "KALKIS", {0, 10, 20}, {4, 8, 2}, 120, 9.5, 9.8, 0, {}},
          {"/gemi/varis.tsk", "VAR\xDDS", {5, 15}, {1, 3}, 20, 11, 11, 2, {}}};
}

TEST(Comparison, ReadoutTableAndScale) {
  const auto conditions = TwoConditions();
  EXPECT_EQ(CompareReadout(conditions, 12.5),
            "X = 12.500 m (KESITLER ARASI DOGRUSAL ARA DEGER)\nkalkis.tsk: 6.50 t/m\n"
            "varis.tsk: 2.50 t/m");
  EXPECT_EQ(CompareReadout(conditions, 2),
            "X = 2.000 m (KESITLER ARASI DOGRUSAL ARA DEGER)\n"
            "kalkis.tsk: 4.80 t/m\nvaris.tsk: -");
  const auto table = ConditionTable(conditions);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1], (std::vector<std::string>{"kalkis.tsk", "KALKIS", "120.00", "9.500", "9.800",
                                                "8.00", "10.000", "3", "0"}));
  EXPECT_EQ(table[2][1], "VAR\xC4\xB0S");  // code page 1254 shown as UTF-8
  EXPECT_EQ(TableText(table).substr(0, 13), "DOSYA\tBASLIK\t");
  const CompareScale s = ScaleFor(conditions);
  EXPECT_EQ(s.xLow, 0);
  EXPECT_EQ(s.xHigh, 20);
  EXPECT_EQ(s.qLow, 0);
  EXPECT_DOUBLE_EQ(s.qHigh, 8.4);
}

// A path is UTF-8 text in the program on every system; the file name in
// the table, the legend and the readout must not be read again as 8-bit
// text in Windows' code page, which made "kalk\u00c4\u00b1\u00c5.tsk" of it.
TEST(Comparison, TurkishFileNamesStayWhole) {
#ifdef _WIN32
  const std::string folder = "C:\\gemi\\";
#else
  const std::string folder = "/gemi/";
#endif
  const std::string name = "kalk\xC4\xB1\xC5\x9F.tsk";  // kalkış.tsk
  std::vector<Condition> conditions = TwoConditions();
  conditions[0].path = folder + name;
  EXPECT_EQ(ConditionTable(conditions)[1][0], name);
  EXPECT_NE(CompareReadout(conditions, 5).find("\n" + name + ": 6.00 t/m"), std::string::npos);
  const std::string svg = ComparisonSvg(conditions);
  EXPECT_NE(svg.find(">" + name + "  -  KALKIS</text>"), std::string::npos);  // the legend
  EXPECT_NE(svg.find(">" + name + "</text>"), std::string::npos);             // the table
}

// The copied table in a Turkish spreadsheet's dialect: decimal commas in
// the numbers (a negative one stays a number), texts that would run as
// formulas made inert.
TEST(Comparison, TableTextInTheSpreadsheetsDialect) {
  std::vector<Condition> conditions = TwoConditions();
  conditions[1].title = "=HYPERLINK(\"http://x\")";
  conditions[1].curveCentre = -1.5;
  const std::string text = TableText(ConditionTable(conditions), kTurkishSpreadsheet);
  EXPECT_NE(text.find("\nkalkis.tsk\tKALKIS\t120,00\t9,500\t9,800\t8,00\t10,000\t3\t0\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nvaris.tsk\t'=HYPERLINK(\"http://x\")\t20,00\t-1,500\t"), std::string::npos)
      << text;
  EXPECT_NE(
      TableText(ConditionTable(conditions)).find("\t=HYPERLINK(\"http://x\")\t20.00\t-1.500\t"),
      std::string::npos);
}

// A task that failed: one short row with its message in the table, a
// count in the title, nothing in the legend, the readout or the curves.
TEST(Comparison, FailedTaskInTableAndTitle) {
  std::vector<Condition> conditions = TwoConditions();
  conditions.insert(
      conditions.begin() + 1,
      Condition{"/gemi/bozuk.tsk", "", {}, {}, 0, 0, 0, 0, "SATIR 24: 'ABC' BULUNDU"});
  const auto table = ConditionTable(conditions);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[2], (std::vector<std::string>{"bozuk.tsk", "HATA: SATIR 24: 'ABC' BULUNDU"}));
  EXPECT_NE(TableText(table).find("\nbozuk.tsk\tHATA: SATIR 24: 'ABC' BULUNDU\nvaris.tsk\t"),
            std::string::npos);
  EXPECT_EQ(
      ComparisonTitle(conditions),
      "AMBAR / TANK YUKU DAGILIMLARI - 2 KOSUL AYNI OLCEKTE, 1 GOREV HESAPLANAMADI (TABLODA)");
  EXPECT_EQ(CompareReadout(conditions, 12.5),
            "X = 12.500 m (KESITLER ARASI DOGRUSAL ARA DEGER)\nkalkis.tsk: 6.50 t/m\n"
            "varis.tsk: 2.50 t/m");
  const std::string svg = ComparisonSvg(conditions);
  EXPECT_NE(svg.find("2 KOSUL AYNI OLCEKTE, 1 GOREV HESAPLANAMADI"), std::string::npos);
  EXPECT_NE(svg.find(">HATA: SATIR 24: 'ABC' BULUNDU</text>"), std::string::npos) << svg;
  EXPECT_EQ(svg.find(">bozuk.tsk  -"), std::string::npos);
}

TEST(Comparison, StylesStayApart) {
  std::set<std::pair<std::vector<int>, std::vector<double>>> seen;
  for (size_t i = 0; i < 20; ++i) {
    const CurveStyle st = StyleFor(i);
    EXPECT_TRUE(seen.insert({{st.red, st.green, st.blue}, st.dashes}).second) << i;
  }
  // Neighbours differ in dash pattern too, for black and white.
  for (size_t i = 0; i + 1 < 8; ++i) EXPECT_NE(StyleFor(i).dashes, StyleFor(i + 1).dashes);
}

}  // namespace
}  // namespace tarvelonda
