/*
 * Checks the pointer read-outs and the texts around the pictures by exact values: the
 * pixel-to-scale mapping, the nearest curve station, the load blocks hit, and the formatted
 * station, load, notice, summary and picture lines. Each case pins a number or a whole string, so
 * any change of rounding, tolerance or layout in these functions shows up here.
 */
#include "draw/readout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvelonda {
namespace {

TEST(PointerToUser, MapsPixelsToTheScale) {
  // x from -50 to 150 over 400 pixels, y from 125 (top) to -35 over 320.
  const UserScale scale{-50, 125, 150, -35};
  double x = 0, y = 0;
  // Pixel 100 of 400 is a quarter of the way from -50 to 150, so x is 0; pixel row 0 is the top
  // value, 125.
  ASSERT_TRUE(PointerToUser(scale, 100, 0, 400, 320, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 125);
  // Pixel 400 is the right edge, 150; row 280 of 320 is 7/8 of the way from 125 down to -35, so y
  // is 125 - 140 = -15.
  ASSERT_TRUE(PointerToUser(scale, 400, 280, 400, 320, x, y));
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, -15);
  // A scale with no height (all values zero) or no width maps nothing.
  EXPECT_FALSE(PointerToUser({-50, 0, 150, 0}, 100, 10, 400, 320, x, y));
  EXPECT_FALSE(PointerToUser({0, 1, 0, -1}, 100, 10, 400, 320, x, y));
  // A drawing area zero pixels wide is refused as well.
  EXPECT_FALSE(PointerToUser(scale, 100, 10, 0, 320, x, y));
}

TEST(NearestStation, Positions) {
  const std::vector<double> x = {0, 10, 20, 30};
  const struct {
    double pointer;
    int station;
  } cases[] = {
      {0, 0},  {4.9, 0},   {5, 0},     {5.1, 1},  {14, 1},   {26, 3},   {-5, 0},
      {35, 3}, {-5.1, -1}, {35.1, -1}, {-80, -1}, {1e9, -1}, {NAN, -1},
  };
  // Stations are 10 apart, so a pointer counts within half a spacing: 5 goes to the lower station
  // and 5.1 to the next, -5 and 35 still read the end stations, and -5.1, 35.1 and NaN read none.
  for (const auto& c : cases) EXPECT_EQ(NearestStation(x, c.pointer), c.station) << c.pointer;
  EXPECT_EQ(NearestStation({}, 3), -1);
  // Falling coordinates read the same way.
  EXPECT_EQ(NearestStation({30, 20, 10, 0}, 12), 2);
  EXPECT_EQ(NearestStation({30, 20, 10, 0}, -6), -1);
  // A lone station has no spacing to halve, so only its exact x reads it.
  EXPECT_EQ(NearestStation({7}, 7), 0);
  EXPECT_EQ(NearestStation({7}, 7.5), -1);
}

TEST(StationReadout, NumberCoordinateAndIntensity) {
  // Index 1 shows as KESIT 2; X takes three decimals and Q two, so 9.0909 reads 9.09.
  EXPECT_EQ(StationReadout({0, 2.5, 5}, {0, 9.0909, 1}, 1), "KESIT 2   X = 2.500 m   Q = 9.09 t/m");
  EXPECT_EQ(StationReadout({1234.5}, {-0.004}, 0), "KESIT 1   X = 1234.500 m   Q = 0.00 t/m");
}

TEST(LoadsAt, BlocksUnderThePointer) {
  // Each block spans its start to its end along x, and runs from the axis up by its weight, or
  // down for a negative one.
  const std::vector<LoadItem> loads = {
      {0, 40, 80, "AMBAR 1", 38},
      {30, 50, 20, "AMBAR 2", 39},    // overlaps the first from 30 to 40
      {60, 55, -10, "TERS YUK", 40},  // drawn from its start back to its end, below the axis
  };
  const struct {
    double x, y;
    std::vector<int> loads;
  } cases[] = {
      {10, 40, {0}}, {35, 10, {0, 1}}, {35, 50, {0}}, {45, 15, {1}},     {45, 25, {}},
      {57, -5, {2}}, {57, 5, {}},      {-1, 10, {}},  {40.2, 79.9, {0}}, {200, 0, {}},
  };
  // Hits come in load order, overlaps give both; (40.2, 79.9) still hits the first block because
  // the 0.5 allowance reaches past its corner at (40, 80).
  for (const auto& c : cases) {
    EXPECT_EQ(LoadsAt(loads, c.x, c.y, 0.5, 0.5), c.loads) << c.x << ", " << c.y;
  }
  // Load numbers count from 1 and the pair is the block's start and end; lines are joined with no
  // final newline.
  EXPECT_EQ(LoadsReadout(loads, {0, 1}),
            "AGIRLIK NO: 1 - (    0.000,  40.000)m -   80.0 ton - AMBAR 1\n"
            "AGIRLIK NO: 2 - (   30.000,  50.000)m -   20.0 ton - AMBAR 2");
  EXPECT_EQ(LoadsReadout(loads, {}), "");
}

// The windows' one reading: a curve's nearest station, else the loads'
// blocks within three pixels.
TEST(PointerReading, StationOrLoads) {
  const UserScale scale{0, 100, 100, 0};  // 1 unit a pixel on a 100 x 100 area
  const std::vector<double> x = {0, 50, 100}, q = {1, 2, 3};
  const std::vector<LoadItem> loads = {{10, 20, 30, "AMBAR 1", 38}};
  int station = 7;
  // On this scale pixel (px, py) is x = px, y = 100 - py; x 60 is 10 from station 50, under half
  // the 50 spacing, so index 1.
  EXPECT_EQ(PointerReading(scale, 60, 50, 100, 100, x, q, {}, station),
            "KESIT 2   X = 50.000 m   Q = 2.00 t/m");
  EXPECT_EQ(station, 1);
  EXPECT_EQ(PointerReading(scale, 15, 80, 100, 100, {}, {}, loads, station),
            "AGIRLIK NO: 1 - (   10.000,  20.000)m -   30.0 ton - AMBAR 1");
  EXPECT_EQ(station, -1);
  // Three pixels beside the block still count; four do not.
  EXPECT_NE(PointerReading(scale, 23, 80, 100, 100, {}, {}, loads, station), "");
  EXPECT_EQ(PointerReading(scale, 24, 80, 100, 100, {}, {}, loads, station), "");
  EXPECT_EQ(PointerReading({0, 0, 100, 0}, 15, 80, 100, 100, x, q, {}, station), "");
}

TEST(NoticeLines, SixFindingsThenHowManyMore) {
  std::vector<Finding> findings;
  for (int i = 0; i < 8; ++i) findings.push_back({Level::kWarning, 38 + i, "UYARI METNI", {}});
  findings[0].line = 0;
  const std::vector<std::string> lines = NoticeLines(findings);
  // Six findings are listed, then one line counting the 8 - 6 = 2 left out.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "UYARI: UYARI METNI");
  EXPECT_EQ(lines[1], "SATIR 39: UYARI: UYARI METNI");
  EXPECT_EQ(lines[6], "... VE 2 BULGU DAHA (tarvelonda --check ILE HEPSI)");
  EXPECT_EQ(NoticeLines(std::vector<Finding>(findings.begin(), findings.begin() + 6)).size(), 6u);
}

TEST(ResultSummary, TheFiguresOnOneLine) {
  EXPECT_EQ(ResultSummary(10175, 61.9014, 62.9284),
            "TOPLAM YUK 10175.00 t   EGRININ AGIRLIK MERKEZI 61.901 m   "
            "YUKLERIN KENDI AGIRLIK MERKEZI 62.928 m");
  // With a NaN among its three inputs ResultFigures yields two figures.
  EXPECT_EQ(ResultFigures(0, 1, std::nan("")).size(), 2u);
}

TEST(PictureText, SaysWhatThePictureShows) {
  // The leading space of the first text is gone in the header below.
  const PictureText graph = GraphPictureText({0, 60, 120}, {1.5, 80.125, -2}, " 3 KESITTE AMBAR",
                                             "M/V ORNEK", "/gemi/kalkis.tsk");
  EXPECT_EQ(graph.header,
            (std::vector<std::string>{"3 KESITTE AMBAR", "M/V ORNEK", "/gemi/kalkis.tsk"}));
  EXPECT_EQ(graph.footer,
            "KESITLER 0.000 - 120.000 m   EN BUYUK YUK 80.13 t/m   EN KUCUK YUK -2.00 t/m");
  TaskData task;
  task.title = "M/V ORNEK";
  task.rangeStart = -2;
  task.rangeEnd = 118;
  task.loads = {{0, 6, 45, "A", 38}, {6, 12, 120, "B", 39}};
  const PictureText check = InputCheckPictureText(task, "/gemi/kalkis.tsk");
  EXPECT_EQ(check.header.size(), 3u);
  EXPECT_EQ(check.footer,
            "HESAP ARALIGI -2.000 - 118.000 m   EN BUYUK AGIRLIK 120.0 t   YUK SAYISI 2");
}

}  // namespace
}  // namespace tarvelonda
