#include "editor/live_result.h"

#include <gtest/gtest.h>

#include "task_writer.h"

namespace tarvelonda {
namespace {

TEST(LiveResult, ReadsCalculatesAndDrawsAsARunDoes) {
  const std::string example = ReadBytes(TARVELONDA_TEST_DATA "/../../examples/Tarvelonda.TSK");
  const LiveResult live = EvaluateForm(example, true);
  ASSERT_TRUE(live.result);
  EXPECT_EQ(live.failure, "");
  EXPECT_DOUBLE_EQ(live.result->totalLoad, 10175);
  EXPECT_NEAR(live.loadsCentre, 62.928, 5e-4);
  // The centre-of-gravity warning of the example, as batch mode gives it.
  ASSERT_FALSE(live.findings.empty());
  EXPECT_NE(live.findings.back().message.find("KESIT SAYISI 48"), std::string::npos);
  ASSERT_TRUE(live.loadsDrawing && live.curveDrawing);
  EXPECT_FALSE(live.loadsDrawing->items().empty());
  EXPECT_FALSE(live.curveDrawing->items().empty());
}

TEST(LiveResult, SaysWhyThereIsNoCurve) {
  struct Case {
    Form form;
    int line;
    const char* words;
    bool loadsDrawn;
  };
  Form unreadable;
  unreadable.range = "0,40,1";
  Form zeroLength;
  zeroLength.loads = {"10,10,80,AMBAR 1"};
  const Case cases[] = {
      {unreadable, kRangeLine, "KESIT SAYISI", false},
      {zeroLength, kFirstLoadLine, "YUK 1", true},
  };
  for (const Case& c : cases) {
    const LiveResult live = EvaluateForm(FormText(c.form), true);
    EXPECT_FALSE(live.result) << c.words;
    EXPECT_FALSE(live.curveDrawing) << c.words;
    EXPECT_EQ(live.loadsDrawing.has_value(), c.loadsDrawn) << c.words;
    EXPECT_EQ(live.failureLine, c.line) << live.failure;
    EXPECT_NE(live.failure.find(c.words), std::string::npos) << live.failure;
  }
}

}  // namespace
}  // namespace tarvelonda
