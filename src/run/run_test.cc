/*
 * Drives RunProgram and RunLoadDistribution with RecordingScreens in a scratch folder, answering
 * prompts from a scripted list, then checks the result file on disk, the calls the screens logged
 * and the errors they reported. The golden task and result pin the full output byte for byte. For
 * runs that stop at the input check or fail in the calculation, InputSectionOf cuts the golden or
 * actual file down to the part written before that point. Most tests place the task as
 * Tarvelonda.TSK, so RunProgram with an empty target finds it in the working folder and writes
 * Tarvelonda.OUT beside it.
 */
#include "run/run.h"

#include <gtest/gtest.h>

#include <map>

#include "report/result_file.h"
#include "run/task_file.h"
#include "screens/recording_screens.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// Both paths come from the build's TARVELONDA_TEST_DATA setting, so the tests read the same golden
// pair wherever they run.
const std::string kGoldenTask = std::string(TARVELONDA_TEST_DATA) + "/golden.TSK";
const std::string kGoldenResult = std::string(TARVELONDA_TEST_DATA) + "/golden.OUT";

// The input section ends at line 13, the empty line after the total.
std::string InputSectionOf(const std::string& result) {
  // The cut runs to the first empty line after the total: the CRLF CRLF found from the total
  // onward, plus 4 so that both line ends stay in the slice.
  const size_t total = result.find("TOPLAM YUK =");
  return result.substr(0, result.find("\r\n\r\n", total) + 4);
}

TEST(RunLoadDistribution, FullRun) {
  ScratchDir dir;
  std::filesystem::copy_file(kGoldenTask, "Tarvelonda.TSK");
  // The answers are taken in order by the prompts. This run answers every prompt through to the
  // end; StopAtTheInputCheck differs only in its second answer.
  RecordingScreens screens({"H", "H", "", ""});
  EXPECT_EQ(RunProgram(screens), 0);
  EXPECT_TRUE(screens.errors.empty());
  EXPECT_EQ(ReadBytes("Tarvelonda.OUT"), ReadBytes(kGoldenResult));

  // Only the "2 " calls come from the graph: the stopped run expects none of them. The station
  // count in the caption is the golden task's own, 5, with the leading space that
  // RunLoadDistribution puts before it.
  const auto captions = screens.Calls("2 SetCaption");
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0], "2 SetCaption [ 5 KESITTE AMBAR/TANK YUKU DAGILIMI (t/m)]");
  const std::string resultPath = (dir.path() / "Tarvelonda.OUT").string();
  // The closing prompt names the result by its full path in the scratch folder and passes 9000 and
  // 8500 through unchanged; "-> []" is the empty answer recorded.
  EXPECT_EQ(screens.log.back(),
            "AskText [PROGRAM CALISMASI TAMAMLANDI.SONUCLAR  '" + resultPath +
                "'  DOSYASINA YAZILDI. BITIRMEK ICIN 'ENTER' TUSUNA BASINIZ.] [PROGRAM SONU] [] "
                "9000 8500 -> []");
  // The graph is cleared before the closing prompt.
  EXPECT_EQ(screens.log[screens.log.size() - 2], "2 Clear");
}

TEST(RunLoadDistribution, StopAtTheInputCheck) {
  ScratchDir dir;
  std::filesystem::copy_file(kGoldenTask, "Tarvelonda.TSK");
  RecordingScreens screens({"H", "e"});
  EXPECT_EQ(RunProgram(screens), 0);
  // WriteInputSection runs before ShowInputCheck, so a stop leaves exactly the golden file's input
  // section and nothing after it.
  EXPECT_EQ(ReadBytes("Tarvelonda.OUT"), InputSectionOf(ReadBytes(kGoldenResult)));
  EXPECT_TRUE(screens.Calls("2 ").empty());
  EXPECT_TRUE(screens.Calls("AskText [PROGRAM").empty());
}

// Where the result file cannot be made, the user may put it elsewhere;
// without another place the run fails as before. The result never
// replaces the task, not even through a link.
TEST(RunLoadDistribution, AResultThatCannotBeMadeGoesElsewhereOrFails) {
  ScratchDir dir;
  std::filesystem::copy_file(kGoldenTask, "Tarvelonda.TSK");
  // A folder under the result's name makes CreateResultFile fail, which sends OpenResultFile to
  // ChooseResultFile; resultChoices holds the one place these screens offer.
  std::filesystem::create_directory("Tarvelonda.OUT");
  std::filesystem::create_directory("baska");
  const std::filesystem::path elsewhere = dir.path() / "baska" / "sonuc.OUT";
  RecordingScreens screens({"H", "H", "", ""});
  screens.resultChoices = {elsewhere};
  EXPECT_EQ(RunProgram(screens), 0);
  EXPECT_EQ(ReadBytes(elsewhere), ReadBytes(kGoldenResult));
  const auto asked = screens.Calls("ChooseResultFile");
  ASSERT_EQ(asked.size(), 1u);
  // The screens receive both the path that failed and the error's text, so the user can see why a
  // new place is needed.
  EXPECT_EQ(asked[0], "ChooseResultFile [" + (dir.path() / "Tarvelonda.OUT").string() +
                          "] [SONUC DOSYASI '" + (dir.path() / "Tarvelonda.OUT").string() +
                          "' OLUSTURULAMADI: BU AD BIR KLASOR; SIRADAN BIR DOSYA OLMALI] -> [" +
                          elsewhere.string() + "]");
  // OpenResultFile replaced paths.result, so the closing prompt names the chosen file, not the one
  // first tried.
  EXPECT_NE(screens.log.back().find("'" + elsewhere.string() + "'  DOSYASINA YAZILDI"),
            std::string::npos);

  // No resultChoices are given here, and the run then ends with the creation error, reported once.
  RecordingScreens cancelled({"H", "H", "", ""});
  EXPECT_EQ(RunProgram(cancelled), 1);
  ASSERT_EQ(cancelled.errors.size(), 1u);
  EXPECT_TRUE(cancelled.errors[0].ends_with("BU AD BIR KLASOR; SIRADAN BIR DOSYA OLMALI"));

#ifndef _WIN32
  std::filesystem::remove("Tarvelonda.OUT");
  std::filesystem::create_symlink("Tarvelonda.TSK", "Tarvelonda.OUT");
  RecordingScreens linked({"H", "H", "", ""});
  EXPECT_EQ(RunProgram(linked), 1);
  ASSERT_EQ(linked.errors.size(), 1u);
  EXPECT_NE(linked.errors[0].find("BU DOSYA GOREV DOSYASININ KENDISI"), std::string::npos);
  EXPECT_EQ(ReadBytes("Tarvelonda.TSK"), ReadBytes(kGoldenTask));
#endif
}

// Warnings reach the screens before the input is confirmed, and the
// result with both centres of gravity after the calculation; they change
// nothing in the result file.
TEST(RunLoadDistribution, FindingsGoToTheScreensNotIntoTheResult) {
  ScratchDir dir;
  const TaskData reversed =
      MakeTask(0, 100, 11, {{0, 50, 500, "AMBAR 1", 0}, {76, 58, 500, "AMBAR 3", 0}});
  WriteBytes("Tarvelonda.TSK", FormText(0, 100, 11, reversed.loads));
  RecordingScreens screens({"H", "H", "", ""});
  Evaluation report;
  ASSERT_TRUE(RunLoadDistribution(screens, PathsFor({}), &report));
  ASSERT_EQ(screens.findings.size(), 1u);
  EXPECT_EQ(screens.findings[0].line, 39);
  EXPECT_EQ(screens.findings[0].loads, std::vector<int>{1});
  ASSERT_EQ(screens.resultFindings.size(), 1u);
  EXPECT_EQ(screens.resultFindings[0].line, 24);
  // DescribeResult gets the total, the curve's centre and the loads' centre. The total is 500 +
  // 500 = 1000. The loads' centre is (500 * 25 + 500 * 67) / 1000 = 46, from the midpoints of
  // 0..50 and 76..58.
  ASSERT_EQ(screens.described.size(), 3u);
  EXPECT_EQ(screens.described[0], 1000);
  EXPECT_EQ(screens.described[2], 46);
  EXPECT_EQ(report.findings.size(), 2u);
  EXPECT_EQ(report.figures.loadsCentre, 46);
  EXPECT_EQ(report.figures.warnings, 2u);

  // The result file is the report of the calculation, warnings or not.
  const TaskData task = ReadTaskFile("Tarvelonda.TSK");
  // The total is only an out-parameter of InputSectionText and is not checked. The expected file
  // is built from the two sections computed directly, so the findings add nothing to it.
  double total = 0;
  EXPECT_EQ(ReadBytes("Tarvelonda.OUT"),
            InputSectionText(task, total) + ResultSectionText(task, ComputeDistribution(task)));
}

TEST(RunLoadDistribution, MissingTaskFile) {
  ScratchDir dir;
  RecordingScreens screens;
  EXPECT_EQ(RunProgram(screens), 1);
  ASSERT_EQ(screens.errors.size(), 1u);
  EXPECT_EQ(screens.errors[0],
            "GOREV DOSYASI '" + (dir.path() / "Tarvelonda.TSK").string() + "' BULUNAMADI");
  // The read fails before OpenResultFile, so no result file is created at all.
  EXPECT_FALSE(std::filesystem::exists("Tarvelonda.OUT"));
  EXPECT_TRUE(screens.Calls("1 ").empty());
}

TEST(RunLoadDistribution, ZeroLengthLoadFailsAfterTheInputSection) {
  ScratchDir dir;
  // The second load starts and ends at 10. It reads, with a total of 80 + 5 = 85, but fails in
  // CalculateEvaluated, after the input section is already on disk.
  WriteBytes("Tarvelonda.TSK", FormText(0, 40, 5, {{0, 40, 80, "A", 0}, {10, 10, 5, "B", 0}}));
  RecordingScreens screens({"H", "H"});
  EXPECT_EQ(RunProgram(screens), 1);
  ASSERT_EQ(screens.errors.size(), 1u);
  EXPECT_EQ(screens.errors[0].rfind("YUK 2 (GOREV DOSYASI SATIR 39): BASLANGIC VE BITIM", 0), 0u);
  const std::string out = ReadBytes("Tarvelonda.OUT");
  EXPECT_EQ(out, InputSectionOf(out));
  EXPECT_TRUE(out.ends_with("TOPLAM YUK =     85.00\r\n\r\n"));
}

// Each section reaches the disk before the user is asked anything about
// it: the input section by the first question, the whole report by the
// graph's pause.
TEST(RunLoadDistribution, SectionsAreOnDiskBeforeThePromptsThatFollowThem) {
  ScratchDir dir;
  std::filesystem::copy_file(kGoldenTask, "Tarvelonda.TSK");
  const std::string golden = ReadBytes(kGoldenResult);
  std::map<std::string, std::string> seen;
  RecordingScreens screens({"H", "H", "", ""});
  // The handler snapshots the result file each time a prompt is asked, keyed by the prompt's
  // title. This shows which bytes had reached the disk when that prompt came.
  screens.onAsk = [&](const std::string& title) { seen[title] = ReadBytes("Tarvelonda.OUT"); };
  ASSERT_EQ(RunProgram(screens), 0);
  // The first two prompts come before the calculation and see only the input section; the later
  // two see the whole golden report.
  EXPECT_EQ(seen["AGIRLIK BILGILER"], InputSectionOf(golden));
  EXPECT_EQ(seen[" "], InputSectionOf(golden));
  EXPECT_EQ(seen["DEVAM BOLUMU"], golden);
  EXPECT_EQ(seen["PROGRAM SONU"], golden);
}

TEST(RunLoadDistribution, StationCountAboveCapacityShowsTheCapacity) {
  ScratchDir dir;
  Form form;
  // The range asks for 2500 stations. The report, the caption and the graph text all use 2000: the
  // caption is built from the task's stationCount, so the task holds that capped count after
  // reading.
  form.range = "0,40,2500";
  WriteBytes("Tarvelonda.TSK", FormText(form));
  RecordingScreens screens({"H", "H", "", ""});
  ASSERT_EQ(RunProgram(screens), 0);
  const std::string out = ReadBytes("Tarvelonda.OUT");
  // The last station printed is 2000, at x = 40, and no row 2001 follows.
  EXPECT_NE(out.find("\r\n(NS = 2000 KESITE YAYILMIS)\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\n 2000    40.000"), std::string::npos);
  EXPECT_EQ(out.find("\r\n 2001 "), std::string::npos);
  EXPECT_EQ(
      screens.Calls("2 SetCaption"),
      std::vector<std::string>{"2 SetCaption [ 2000 KESITTE AMBAR/TANK YUKU DAGILIMI (t/m)]"});
  EXPECT_EQ(screens.Calls("2 PrintText [ 2000 KESITTE").size(), 1u);
  // Said before the input check, and only shown.
  ASSERT_EQ(screens.findings.size(), 1u);
  EXPECT_EQ(screens.findings[0].line, 24);
  EXPECT_NE(screens.findings[0].message.find("(2500)"), std::string::npos);
  EXPECT_NE(screens.findings[0].message.find("HESAP 2000 KESITLE"), std::string::npos);
}

TEST(RunLoadDistribution, NamedTaskFileWritesBesideItAndSaysWhere) {
  ScratchDir dir;
  std::filesystem::create_directory("kosullar");
  std::filesystem::copy_file(kGoldenTask, "kosullar/kalkis.tsk");
  RecordingScreens screens({"H", "H", "", ""});
  // A relative target puts the result beside the task, under the task's name with the .OUT
  // extension; no Tarvelonda.OUT appears in the working folder.
  EXPECT_EQ(RunProgram(screens, "kosullar/kalkis.tsk"), 0);
  EXPECT_EQ(ReadBytes("kosullar/kalkis.OUT"), ReadBytes(kGoldenResult));
  EXPECT_FALSE(std::filesystem::exists("Tarvelonda.OUT"));
  const std::string resultPath = (dir.path() / "kosullar" / "kalkis.OUT").string();
  EXPECT_NE(screens.log.back().find("SONUCLAR  '" + resultPath + "'  DOSYASINA"), std::string::npos)
      << screens.log.back();
}

}  // namespace
}  // namespace tarvelonda
