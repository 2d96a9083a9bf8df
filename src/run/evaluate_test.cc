#include "run/evaluate.h"

#include <gtest/gtest.h>

#include <sstream>

#include "check/findings.h"
#include "run/batch.h"
#include "run/check.h"
#include "run/compare.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

size_t Count(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// The summary's UYARI_SAYISI of its one task: the tenth field of the
// second record (the fields before it hold no comma).
std::string SummaryWarnings(const std::string& csv) {
  std::istringstream in(csv.substr(csv.find("\r\n") + 2));
  std::string field;
  for (int i = 0; i < 10; ++i) std::getline(in, field, ',');
  return field;
}

// "Warnings" is one thing in every view: the findings of level UYARI. The
// check's UYARI lines, the comparison's count, the batch summary's and the
// evaluation's agree, also for a task that fails, whose likely-cause notes
// are no warnings.
TEST(EvaluateTask, WarningsAreTheUyariFindingsInEveryView) {
  const TaskData reversed =
      MakeTask(0, 100, 11, {{0, 50, 500, "AMBAR 1", 0}, {76, 58, 500, "AMBAR 3", 0}});
  Form semicolons;
  semicolons.range = "0;40;5";
  Form backwards;
  backwards.range = "40,0,5";
  const struct {
    const char* name;
    std::string text;
    size_t warnings;
    bool calculates;
  } cases[] = {
      {"a good task", FormText(Form{}), 0, true},
      // One about the task (line 39), one about the result (line 24).
      {"a load the wrong way round", FormText(0, 100, 11, reversed.loads), 2, true},
      {"a failed task whose only finding is a likely-cause note", FormText(semicolons), 0, false},
      {"a task that reads with a warning and does not calculate", FormText(backwards), 1, false},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    WriteBytes("gorev.tsk", c.text);
    const Evaluation e = EvaluateTask("gorev.tsk");
    EXPECT_EQ(e.figures.warnings, c.warnings) << c.name;
    EXPECT_EQ(e.failure.empty(), c.calculates) << c.name << ": " << e.failure;

    std::ostringstream check;
    RunCheck({"gorev.tsk"}, check, false);
    EXPECT_EQ(Count(check.str(), ": UYARI: "), c.warnings) << c.name << "\n" << check.str();

    std::ostringstream out, err;
    BatchOptions options;
    options.summary = "ozet.csv";
    RunBatch({"gorev.tsk"}, out, err, options);
    EXPECT_EQ(SummaryWarnings(ReadBytes("ozet.csv")), std::to_string(c.warnings)) << c.name;
    EXPECT_EQ(Count(err.str(), "UYARI: "), c.warnings) << c.name << "\n" << err.str();

    bool failed = false;
    const std::vector<Condition> conditions = CalculateConditions({"gorev.tsk"}, err, failed);
    EXPECT_EQ(failed, !c.calculates) << c.name;
    if (c.calculates) {
      ASSERT_EQ(conditions.size(), 1u) << c.name;
      EXPECT_EQ(conditions[0].warnings, c.warnings) << c.name;
    }
  }
}

// The figures are those of the calculation; a fault is kept with its line
// and its likely causes, the figures of what was read still there.
TEST(EvaluateTask, FiguresAndFaults) {
  ScratchDir dir;
  const std::vector<LoadItem> loads = {{0, 6, 500, "A", 0}, {8, 10, 300, "B", 0}};
  WriteBytes("a.tsk", FormText(0, 10, 11, loads));
  const Evaluation e = EvaluateTask("a.tsk");
  ASSERT_TRUE(e.result) << e.failure;
  const DistributionResult direct = ComputeDistribution(MakeTask(0, 10, 11, loads));
  EXPECT_EQ(e.figures.total, direct.totalLoad);
  EXPECT_EQ(e.figures.curveCentre, direct.centreOfGravity);
  EXPECT_EQ(e.figures.loadsCentre, (500 * 3 + 300 * 9) / 800.0);
  EXPECT_EQ(e.figures.stations, 11u);
  EXPECT_EQ(e.figures.passes, direct.passes);
  size_t high = 0;
  for (size_t j = 1; j < direct.stationQ.size(); ++j) {
    if (direct.stationQ[j] > direct.stationQ[high]) high = j;
  }
  EXPECT_EQ(e.figures.highest, direct.stationQ[high]);
  EXPECT_EQ(e.figures.highestAt, direct.stationX[high]);

  Form semicolons;
  semicolons.title = "BOZUK";
  semicolons.range = "0;40;5";
  WriteBytes("b.tsk", FormText(semicolons));
  const Evaluation unread = EvaluateTask("b.tsk");
  EXPECT_FALSE(unread.read);
  EXPECT_EQ(unread.failureLine, kRangeLine);
  EXPECT_NE(unread.failure.find("b.tsk"), std::string::npos) << unread.failure;
  EXPECT_EQ(unread.failureDetail.find("b.tsk"), std::string::npos) << unread.failureDetail;
  ASSERT_EQ(unread.findings.size(), 1u);
  EXPECT_EQ(unread.findings[0].level, Level::kNote);
  EXPECT_FALSE(unread.figures.calculated);
  EXPECT_EQ(unread.figures.title, "");

  Form zero;
  zero.title = "SIFIR";
  zero.loads = {"10,10,80,AMBAR 1"};
  WriteBytes("c.tsk", FormText(zero));
  const Evaluation uncalculated = EvaluateTask("c.tsk", false);
  EXPECT_TRUE(uncalculated.read);
  EXPECT_FALSE(uncalculated.result);
  EXPECT_EQ(uncalculated.failureLine, kFirstLoadLine) << uncalculated.failure;
  EXPECT_EQ(uncalculated.figures.title, "SIFIR");
  EXPECT_EQ(uncalculated.figures.loadsCentre, 10);
  EXPECT_FALSE(uncalculated.figures.calculated);
}

}  // namespace
}  // namespace tarvelonda
