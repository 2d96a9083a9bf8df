#include "editor/live_result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "task_writer.h"

namespace tarvelonda {
namespace {

TEST(LiveResult, ReadsCalculatesAndDrawsAsARunDoes) {
  const std::string example = ReadBytes(TARVELONDA_TEST_DATA "/../../examples/Tarvelonda.TSK");
  std::shared_ptr<const Drawing> early;
  const LiveResult live =
      EvaluateForm(example, true, [&](std::shared_ptr<const Drawing> loads) { early = loads; });
  ASSERT_TRUE(live.result);
  EXPECT_EQ(live.failure, "");
  EXPECT_DOUBLE_EQ(live.result->totalLoad, 10175);
  EXPECT_NEAR(live.loadsCentre, 62.928, 5e-4);
  // The centre-of-gravity warning of the example, as batch mode gives it.
  ASSERT_FALSE(live.findings.empty());
  EXPECT_NE(live.findings.back().message.find("KESIT SAYISI 48"), std::string::npos);
  ASSERT_TRUE(live.loadsDrawing && live.curveDrawing);
  EXPECT_EQ(early, live.loadsDrawing);
  // The drawings as the windows stand at their last prompt: the range's
  // line and three sides of a box for each load, drawn again in red for
  // the loads a finding names; the curve's two axes, a segment between
  // stations and a bar at each, and its texts.
  auto lines = [](const Drawing& d) {
    return std::count_if(d.items().begin(), d.items().end(),
                         [](const DrawnItem& item) { return !item.isText; });
  };
  std::set<int> named;
  for (const Finding& f : live.findings) named.insert(f.loads.begin(), f.loads.end());
  EXPECT_EQ(lines(*live.loadsDrawing), 1 + 3 * (live.task.loads.size() + named.size()));
  const auto stations = static_cast<long>(live.result->stationX.size());
  EXPECT_EQ(lines(*live.curveDrawing), 2 + (stations - 1) + stations);
  EXPECT_EQ(live.curveDrawing->items().size() - lines(*live.curveDrawing), 2u);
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
    EXPECT_EQ(live.loadsDrawing != nullptr, c.loadsDrawn) << c.words;
    EXPECT_EQ(live.failureLine, c.line) << live.failure;
    EXPECT_NE(live.failure.find(c.words), std::string::npos) << live.failure;
  }
}

}  // namespace
}  // namespace tarvelonda
