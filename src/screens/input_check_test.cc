/*
 * Tests ShowInputCheck against RecordingScreens, which is given the answers to return and logs
 * each call as a line. The expected logs pin the order of calls, the scale, the colours and the
 * prompt texts.
 */
#include "screens/input_check.h"

#include <gtest/gtest.h>

#include "screens/recording_screens.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// Two loads on the range 10..50: from 10 to 20 at 30 t, and from 25 to 45 at 60 t.
const TaskData kTwoLoads =
    MakeTask(10, 50, 5, {{10, 20, 30, "AMBAR 1", 0}, {25, 45, 60, "AMBAR 2", 0}});

TEST(ShowInputCheck, DrawsTheLoadsAsBlocks) {
  // The first "H" declines stepping, so no pause prompts appear; the second "H" lets the run
  // continue.
  RecordingScreens screens({"H", "H"});
  EXPECT_EQ(ShowInputCheck(screens, kTwoLoads), CheckOutcome::kContinue);
  const std::vector<std::string> expected = {
      "1 Show",
      "1 Clear",
      "1 SetForeColour 1",
      "1 SetDrawWidth 1",
      "1 SetUserScale -12 75 52 -15",
      "1 DrawLine 10 0 50 0 1",
      "AskText [AGIRLIK BIRIMLERINI TEK TEK MI GORMEK ISTERSIN E/H <H>] [AGIRLIK BILGILER] [H] "
      "4000 8000 -> [H]",
      "1 DrawLine 10 0 10 30 5",
      "1 DrawLine 10 30 20 30 5",
      "1 DrawLine 20 30 20 0 5",
      "1 DrawLine 25 0 25 60 5",
      "1 DrawLine 25 60 45 60 5",
      "1 DrawLine 45 60 45 0 5",
      "AskText [AGIRLIK GIRDILERINDE YANLISLIK VAR MI E/H <H>] [ ] [H] 4000 8500 -> [H]",
  };
  EXPECT_EQ(screens.log, expected);
}

// The loads that a warning concerns are drawn over in red, once each,
// after all loads and before the question whether the input is wrong.
TEST(ShowInputCheck, MarksTheLoadsThatWarningsConcern) {
  RecordingScreens screens({"H", "H"});
  // Load 1 is named first, so it is redrawn before load 0, and its second mention is skipped; the
  // last seven lines are the six red lines and the question.
  const std::vector<Finding> findings = {{Level::kWarning, 39, "A", {1}},
                                         {Level::kWarning, 39, "B", {1, 0}}};
  ShowInputCheck(screens, kTwoLoads, findings);
  const size_t n = screens.log.size();
  ASSERT_GE(n, 7u);
  EXPECT_EQ(std::vector<std::string>(screens.log.end() - 7, screens.log.end() - 1),
            (std::vector<std::string>{"1 DrawLine 25 0 25 60 12", "1 DrawLine 25 60 45 60 12",
                                      "1 DrawLine 45 60 45 0 12", "1 DrawLine 10 0 10 30 12",
                                      "1 DrawLine 10 30 20 30 12", "1 DrawLine 20 30 20 0 12"}));
  EXPECT_TRUE(screens.log.back().starts_with("AskText [AGIRLIK GIRDILERINDE YANLISLIK VAR MI"));
}

// The windows read out the loads drawn so far, not those still to come.
TEST(ShowInputCheck, DescribesOnlyTheLoadsDrawn) {
  // "E" turns stepping on and the two empty answers close the two pauses. The descriptions then
  // hold 0 loads, 1 after the first block, 2 after the second, and 2 after the loop. Without
  // stepping, only the first and last remain.
  RecordingScreens stepping({"E", "", "", "H"});
  ShowInputCheck(stepping, kTwoLoads);
  EXPECT_EQ(stepping.describedLoads, (std::vector<size_t>{0, 1, 2, 2}));
  RecordingScreens plain({"H", "H"});
  ShowInputCheck(plain, kTwoLoads);
  EXPECT_EQ(plain.describedLoads, (std::vector<size_t>{0, 2}));
}

TEST(ShowInputCheck, StepPromptTitle) {
  // The start and end are padded to nine characters with three decimals and the weight to six with
  // one, giving 59 characters in all.
  const std::string title = StepTitle(2, {5, 12.25, 30, "TANK 3", 0});
  EXPECT_EQ(title, "AGIRLIK NO: 2 - (    5.000,  12.250)m -   30.0 ton - TANK 3");
  EXPECT_EQ(title.size(), 59u);
}

TEST(ShowInputCheck, OnlyEOrLowerEIsYes) {
  struct Case {
    std::vector<std::string> answers;
    int stepPrompts;
    CheckOutcome outcome;
  };
  // Only "E" or "e" counts as yes: "EVET" and " E" do not. A "yes" to stepping adds one pause per
  // load, two here.
  const Case cases[] = {
      {{"E", "", "", "E"}, 2, CheckOutcome::kStop},
      {{"e", "", "", "e"}, 2, CheckOutcome::kStop},
      {{"EVET", "EVET"}, 0, CheckOutcome::kContinue},
      {{" E", " E"}, 0, CheckOutcome::kContinue},
      {{"h", "H"}, 0, CheckOutcome::kContinue},
      {{}, 0, CheckOutcome::kContinue},  // both questions cancelled
  };
  for (const Case& c : cases) {
    RecordingScreens screens(c.answers);
    EXPECT_EQ(ShowInputCheck(screens, kTwoLoads), c.outcome) << c.answers.size();
    const auto prompts = screens.Calls("AskText [DEVAM ETMEK ICIN 'ENTER' TUSUNA BASIN]");
    ASSERT_EQ(prompts.size(), static_cast<size_t>(c.stepPrompts));
    if (c.stepPrompts > 0) {
      // The first pause's title carries the first load's data.
      EXPECT_EQ(prompts[0],
                "AskText [DEVAM ETMEK ICIN 'ENTER' TUSUNA BASIN] [AGIRLIK NO: 1 - (   10.000,  "
                "20.000)m -   30.0 ton - AMBAR 1] [] 4000 8500 -> []");
    }
  }
}

}  // namespace
}  // namespace tarvelonda
