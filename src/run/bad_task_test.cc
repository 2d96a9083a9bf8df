// Task files as people really get them wrong: each one must end the run
// with one clear report that names the line, exit status 1, and no result
// file touched.
#include <gtest/gtest.h>

#include <random>

#include "base/error.h"
#include "check/findings.h"
#include "run/run.h"
#include "screens/recording_screens.h"
#include "task/task_file.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// Written as Tarvelonda.OUT before a failing run, and it must come back byte for byte unchanged.
const std::string kOldResult = "AN OLDER RESULT\r\n";

// A valid form with two loads; the cases below spoil one part of it.
Form TwoLoads() {
  Form form;
  form.range = "0,40,5";
  form.loadCount = "2";
  form.loads = {"0,20,40,AMBAR 1", "20,40,40,AMBAR 2"};
  return form;
}

// Returns the first count lines, each with its CR LF: count 2 on "a\r\nb\r\nc" gives "a\r\nb\r\n".
// The text must have at least count line endings.
std::string Lines(const std::string& text, int count) {
  size_t pos = 0;
  for (int i = 0; i < count; ++i) pos = text.find("\r\n", pos) + 2;
  return text.substr(0, pos);
}

struct BadTask {
  std::string name;
  std::string text;
  // 0 for the random byte cases, where only the run's behaviour is checked.
  int line;              // the line the report must name
  bool ownLine = false;  // the likely cause is a note on that line
};

std::vector<BadTask> BadTasks() {
  std::vector<BadTask> cases;
  const std::string valid = FormText(TwoLoads());
  cases.push_back({"empty file", "", 1});
  for (int k = 1; k <= 38; ++k) {
    cases.push_back({"cut after line " + std::to_string(k), Lines(valid, k), k + 1});
  }
  // Every numeric field with every kind of non-number.
  const char* nonNumbers[] = {"nan", "inf", "1e999", "\"12,5\"", "", "ABC", "1.2.3", "0x10"};
  for (const char* bad : nonNumbers) {
    const std::string b = bad;
    // Each change works on a fresh copy of TwoLoads, so only one field is spoiled per case.
    auto add = [&](const std::string& what, int line, bool ownLine, auto change) {
      Form form = TwoLoads();
      change(form);
      cases.push_back({what + " = [" + b + "]", FormText(form), line, ownLine});
    };
    add("range start", 24, true, [&](Form& f) { f.range = b + ",40,5"; });
    add("range end", 24, true, [&](Form& f) { f.range = "0," + b + ",5"; });
    add("station count", 24, true, [&](Form& f) { f.range = "0,40," + b; });
    // The load count is not an own-line case, so the likely-cause test leaves it out.
    add("load count", 29, false, [&](Form& f) { f.loadCount = b; });
    add("load start", 39, true, [&](Form& f) { f.loads[1] = b + ",40,40,X"; });
    add("load end", 39, true, [&](Form& f) { f.loads[1] = "20," + b + ",40,X"; });
    add("load weight", 39, true, [&](Form& f) { f.loads[1] = "20,40," + b + ",X"; });
  }
  for (const char* count : {"0", "1", "-3", "2.5"}) {
    Form form = TwoLoads();
    form.range = std::string("0,40,") + count;
    cases.push_back({std::string("station count ") + count, FormText(form), 24});
  }
  for (const char* count : {"-1", "2.5", "2001"}) {
    Form form = TwoLoads();
    form.loadCount = count;
    cases.push_back({std::string("load count ") + count, FormText(form), 29});
  }
  Form quote = TwoLoads();
  // The first load's quote is never closed, and the report must name its line, 38.
  quote.loads[0] = "0,20,40,\"AMBAR 1";
  cases.push_back({"unclosed quote", FormText(quote), 38});
  Form nul = TwoLoads();
  // The explicit length keeps the embedded NUL: "20,40,40,AMB" is 12 characters, then the NUL and
  // "AR" make 15. Without the length the string would stop at the NUL.
  nul.loads[1] = std::string("20,40,40,AMB\0AR", 15);
  cases.push_back({"NUL in a description", FormText(nul), 39});
  nul = TwoLoads();
  nul.range = std::string("0,4\0,5", 6);
  cases.push_back({"NUL in a number", FormText(nul), 24});
  return cases;
}

TEST(BadTaskFiles, EachEndsWithOneReportNamingTheLine) {
  for (const BadTask& bad : BadTasks()) {
    SCOPED_TRACE(bad.name);
    try {
      ParseTaskText(bad.text, "T.TSK");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      // The message must name the file and the case's line in the form "T.TSK', SATIR <line>: ".
      EXPECT_NE(std::string(e.what()).find("T.TSK', SATIR " + std::to_string(bad.line) + ": "),
                std::string::npos)
          << e.what();
    }
  }
}

// A value that is not a number, on a line whose other fields are, is the
// fault: the likely cause is on its line, never the load count's.
TEST(BadTaskFiles, ABadValueIsBlamedOnItsOwnLine) {
  for (const BadTask& bad : BadTasks()) {
    if (!bad.ownLine) continue;
    SCOPED_TRACE(bad.name);
    // The parse fills the trace, from which LikelyCauses must give exactly one finding on the
    // spoiled line.
    ReadTrace trace;
    try {
      ParseTaskText(bad.text, "T.TSK", &trace);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      const std::vector<Finding> notes = LikelyCauses(e, trace);
      EXPECT_EQ(notes.size(), 1u);
      for (const Finding& note : notes) EXPECT_EQ(note.line, bad.line) << note.message;
    }
  }
}

TEST(BadTaskFiles, TheRunCreatesNoResultAndKeepsAnOlderOne) {
  auto cases = BadTasks();
  // The fixed seed makes the random cases the same on every run; each is 1 to 3000 arbitrary
  // bytes.
  std::mt19937 rng(7);
  for (int i = 0; i < 20; ++i) {
    std::string bytes(1 + rng() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    cases.push_back({"random bytes " + std::to_string(i), bytes, 0});
  }
  for (const BadTask& bad : cases) {
    SCOPED_TRACE(bad.name);
    ScratchDir dir;
    WriteBytes("Tarvelonda.TSK", bad.text);
    RecordingScreens first;
    // The run reads Tarvelonda.TSK from the scratch folder and must end with status 1 and exactly
    // one error, about the task file.
    EXPECT_EQ(RunProgram(first), 1);
    ASSERT_EQ(first.errors.size(), 1u);
    EXPECT_EQ(first.errors[0].rfind("GOREV DOSYASI '", 0), 0u) << first.errors[0];
    EXPECT_FALSE(std::filesystem::exists("Tarvelonda.OUT"));

    // A second run of the same bad task must leave an existing result untouched.
    WriteBytes("Tarvelonda.OUT", kOldResult);
    RecordingScreens second;
    EXPECT_EQ(RunProgram(second), 1);
    EXPECT_EQ(ReadBytes("Tarvelonda.OUT"), kOldResult);
  }
}

// With no task file at all, the run still fails and leaves the older result as it was.
TEST(BadTaskFiles, MissingFileKeepsAnOlderResult) {
  ScratchDir dir;
  WriteBytes("Tarvelonda.OUT", kOldResult);
  RecordingScreens screens;
  EXPECT_EQ(RunProgram(screens), 1);
  EXPECT_EQ(ReadBytes("Tarvelonda.OUT"), kOldResult);
}

TEST(BadTaskFiles, LongCommentLineIsSkipped) {
  std::string text = FormText(TwoLoads());
  text.insert(Lines(text, 20).size(), std::string(10 * 1024 * 1024, 'X'));
  EXPECT_EQ(ParseTaskText(text, "T.TSK").loads.size(), 2u);

  ScratchDir dir;
  WriteBytes("Tarvelonda.TSK", text);
  // Scripted answers for the run's prompts; the run must succeed with no errors.
  RecordingScreens screens({"H", "H", "", ""});
  EXPECT_EQ(RunProgram(screens), 0);
  EXPECT_TRUE(screens.errors.empty());
  // The result ends with its closing line, so it was written in full.
  EXPECT_TRUE(ReadBytes("Tarvelonda.OUT")
                  .ends_with("HESABI - BITIS   ----------------------------------\r\n"));
}

// Tasks that read well but cannot be calculated: the result file keeps its
// input section and nothing more.
TEST(CalculationFailures, EndTheRunAfterTheInputSection) {
  // Each task parses but cannot be calculated: zero-length loads, empty or reversed ranges, no
  // loads, and values that overflow.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"zero-length load", FormText(0, 40, 5, {{10, 10, 5, "A", 0}})},
      {"zero range with weight", FormText(5, 5, 5, {{0, 10, 5, "A", 0}})},
      {"no loads", FormText(0, 40, 5, {})},
      {"range end before start", FormText(40, 0, 41, {{0, 40, 80, "A", 0}})},
      {"-5 t needing a pass", FormText(0, 10, 11, {{0, 5, -5, "A", 0}})},
      {"too large to correct", FormText(0, 7, 7, {{0, 7, 7e17, "A", 0}})},
      {"intensity overflows", FormText(0, 1, 2, {{0, 1e-10, 1e300, "A", 0}})},
      {"station sum overflows",
       FormText(0, 1, 2, {{0, 1e-8, 1e300, "A", 0}, {0, 1e-8, 1e300, "B", 0}})},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    WriteBytes("Tarvelonda.TSK", text);
    RecordingScreens screens({"H", "H"});
    EXPECT_EQ(RunProgram(screens), 1);
    ASSERT_EQ(screens.errors.size(), 1u);
    const std::string out = ReadBytes("Tarvelonda.OUT");
    // The result must end with the input section's blank line, with no distribution section and no
    // "inf" printed.
    EXPECT_TRUE(out.ends_with("\r\n\r\n")) << out;
    EXPECT_EQ(out.find("AMBAR/TANK YUKLERI DAGILIMI  "), std::string::npos);
    EXPECT_EQ(out.find("inf"), std::string::npos);
    EXPECT_TRUE(screens.Calls("2 ").empty());
  }
}

TEST(ResultFileFaults, UnwritableResultEndsTheRun) {
  const std::string task = FormText(0, 40, 5, {{0, 40, 80, "A", 0}});
  {
    ScratchDir dir;
    WriteBytes("Tarvelonda.TSK", task);
    // A folder named like the result makes creating it fail, and the error must name the result
    // file.
    std::filesystem::create_directory("Tarvelonda.OUT");
    RecordingScreens screens({"H", "H"});
    EXPECT_EQ(RunProgram(screens), 1);
    ASSERT_EQ(screens.errors.size(), 1u);
    EXPECT_EQ(screens.errors[0].rfind("SONUC DOSYASI '", 0), 0u);
    EXPECT_TRUE(screens.Calls("1 ").empty());
  }
  if (std::filesystem::exists("/dev/full")) {
    // A device is refused before anything is shown or written.
    ScratchDir dir;
    WriteBytes("Tarvelonda.TSK", task);
    // A link to /dev/full must be refused as a character device, and the run must end with one
    // error naming that kind.
    std::filesystem::create_symlink("/dev/full", "Tarvelonda.OUT");
    RecordingScreens screens({"H", "H"});
    EXPECT_EQ(RunProgram(screens), 1);
    ASSERT_EQ(screens.errors.size(), 1u);
    EXPECT_NE(screens.errors[0].find("BIR KARAKTER AYGITI"), std::string::npos);
    EXPECT_TRUE(screens.Calls("1 ").empty());
  }
}

}  // namespace
}  // namespace tarvelonda
