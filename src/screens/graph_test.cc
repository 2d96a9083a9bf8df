#include "screens/graph.h"

#include <gtest/gtest.h>

#include "screens/recording_screens.h"

namespace tarvelonda {
namespace {

TEST(DrawDistributionGraph, ScaleAxesCurveAndOrdinates) {
  RecordingScreens screens;
  // The negative value outweighs the largest, so it sets the extent.
  DrawDistributionGraph(screens, {0, 10, 20}, {2, -4, 3}, " 3 KESITTE");
  const std::vector<std::string> expected = {
      "2 Show",
      "2 Clear",
      "2 SetFontSize 8",
      "2 SetFontName Times New Roman",
      "2 SetForeColour 1",
      "2 SetUserScale -10 5 30 -1.3999999999999999",
      "2 SetDrawWidth 2",
      "2 DrawLine 0 0 21 0 9",
      "2 DrawLine 0 0 0 4.19999981 9",
      "2 SetDrawWidth 1",
      "2 SetCaption [ 3 KESITTE]",
      "2 DrawLine 0 2 10 -4 4",
      "2 DrawLine 10 -4 20 3 4",
      "2 DrawLine 0 0 0 2 4",
      "2 DrawLine 10 0 10 -4 4",
      "2 DrawLine 20 0 20 3 4",
      "2 SetTextPosition -8 5.19999981",
      "2 PrintText [ 3 KESITTE]",
      "2 SetTextPosition 0 -4.5999999",
      "2 SetFontSize 12",
      "2 PrintText [AP]",
      "AskText [DEVAM ETMEK ICIN 'ENTER' TUSUNA BASIN] [DEVAM BOLUMU] [] 4000 8500 -> []",
      "2 Clear",
  };
  EXPECT_EQ(screens.log, expected);
}

TEST(DrawDistributionGraph, FirstValueCountsForMaximumOnly) {
  RecordingScreens screens;
  // A negative first value does not lower yMin; the extent is |yMax| = 1.
  DrawDistributionGraph(screens, {5, 10}, {-8, 1}, "C");
  EXPECT_EQ(screens.log[5], "2 SetUserScale -2.5 1.25 7.5 -0.34999999999999998");
  // The second axis leans: its far end is 1.05 times the first station.
  EXPECT_EQ(screens.log[8], "2 DrawLine 5 0 5.25 1.04999995 9");
}

}  // namespace
}  // namespace tarvelonda
