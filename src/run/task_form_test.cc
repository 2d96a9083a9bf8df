/*
 * Tests TaskForm against the reader, using forms built as text by the Form builder. A seeded
 * generator makes hundreds of varied forms that must open and join back byte for byte.
 * Table-driven cases apply one edit each and compare the bytes with the expected text. Other cases
 * check that refused edits change nothing, that a new form and a split load read back correctly,
 * and that saving writes only bytes that read back as the same task.
 */
#include "run/task_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "base/error.h"
#include "run/task_file.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// Forms of every kind the reader takes: each line end, quoted texts with
// commas, 8-bit bytes, blanks around fields, no final line end, and line
// ends mixed in one file.
std::string GeneratedForm(unsigned seed) {
  // A fixed seed makes each form repeatable, so a failing seed printed by a test can be rerun.
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* ends[] = {"\r\n", "\n", "\r"};
  // The texts include a quoted comma, a quoted leading and trailing blank, bytes above 0x7F, and
  // the empty text.
  const char* texts[] = {"AMBAR 1",
                         "\"AMBAR 1, ALT\"",
                         "  TANK \xfc\xe7",
                         "\"  KENAR \"",
                         "YAKIT (HFO) NO.1 IS/SK",
                         "\xc3\x87\xc4\xb1kt\xc4\xb1",
                         ""};
  Form form;
  form.lineEnd = ends[pick(3)];
  // About half the forms end without a final line end.
  form.finalLineEnd = pick(2) == 0;
  form.title = texts[pick(7)];
  // Optional blanks before fields and a blank before a comma test that the field spans keep the
  // typed spacing.
  form.range = std::string(pick(2) ? " " : "") + "0.0," + (pick(2) ? "  " : "") + "120.5 , 41";
  form.loads.clear();
  // Between 0 and 8 loads per form.
  const int count = pick(9);
  for (int i = 0; i < count; ++i) {
    // Example: i=2 with the extra blanks gives "2.25,   5,    21.0, " followed by the chosen text.
    form.loads.push_back(std::to_string(i) + ".25,   " + std::to_string(i + 3) + "," +
                         std::string(pick(2) ? "    " : "") + std::to_string(10 * i + 1) + ".0, " +
                         texts[pick(7)]);
  }
  form.loadCount = std::to_string(count);
  std::string text = FormText(form);
  if (pick(3) == 0) {
    // One line end of another kind in the middle.
    const size_t at = text.find(form.lineEnd, text.size() / 3);
    if (at != std::string::npos) text.replace(at, form.lineEnd.size(), ends[pick(3)]);
  }
  return text;
}

TEST(TaskForm, OpensAndWritesBackEveryFormByteForByte) {
  int opened = 0;
  // A form the reader refuses is skipped, because OpenTaskForm would throw on it as well.
  for (unsigned seed = 0; seed < 400; ++seed) {
    const std::string text = GeneratedForm(seed);
    TaskData read;
    try {
      read = ParseTaskText(text, "t");
    } catch (const Error&) {
      continue;  // a mixed line end may make a form the reader refuses
    }
    std::vector<int> irregular;
    const TaskForm form = OpenTaskForm(text, "t", &irregular);
    // Generated value lines hold exactly their own fields, so opening rewrites none of them.
    EXPECT_TRUE(irregular.empty()) << seed;
    EXPECT_EQ(FormBytes(form), text) << seed;
    EXPECT_TRUE(SameTask(form.task, read)) << seed;
    ++opened;
  }
  // Requiring more than 300 opened forms keeps the skips from hiding most cases.
  EXPECT_GT(opened, 300);
  const std::string example = ReadBytes(TARVELONDA_TEST_DATA "/../../examples/Tarvelonda.TSK");
  EXPECT_EQ(FormBytes(OpenTaskForm(example, "ornek")), example);
}

// A small form to edit, in LF, with no final line end.
Form Base() {
  Form form;
  form.lineEnd = "\n";
  // Having no final line end exercises the append path in InsertLoad.
  form.finalLineEnd = false;
  form.title = "ORNEK GEMI";
  form.range = "0.0, 120.0, 41";
  form.loadCount = "2";
  form.loads = {"0.0,    6.0,    45.0, KIC PIK", "6.0,  12.0,  120.0, \"TANK, IS\""};
  return form;
}

TEST(TaskForm, EachEditWritesOnlyTheValuesItChanges) {
  struct Case {
    const char* name;
    std::function<void(TaskForm&)> edit;
    std::function<void(Form&)> expected;
  };
  // The added load starts at 20, after both base loads, so sorting puts it last.
  const LoadItem added{20, 30.5, 12.25, "GUVERTE", 0};
  const Case cases[] = {
      {"range end", [](TaskForm& f) { SetRangeEnd(f, 119.5); },
       [](Form& f) { f.range = "0.0, 119.5, 41"; }},
      {"same value, text kept", [](TaskForm& f) { SetRangeStart(f, 0); }, [](Form&) {}},
      {"stations above the table", [](TaskForm& f) { SetStationCount(f, 5000); },
       [](Form& f) { f.range = "0.0, 120.0, 5000"; }},
      {"title with a leading blank", [](TaskForm& f) { SetTitle(f, " M/V A"); },
       [](Form& f) { f.title = "\" M/V A\""; }},
      {"weight",
       [](TaskForm& f) {
         // Only the weight differs, so the other fields keep their spacing and "0.0" text.
         SetLoad(f, 0, {0, 6, 0.1, "KIC PIK", 0});
       },
       [](Form& f) { f.loads[0] = "0.0,    6.0,    0.1, KIC PIK"; }},
      {"large number in plain decimal",
       [](TaskForm& f) {
         SetLoad(f, 0, {0, 6, 1e20, "KIC PIK", 0});
       },
       [](Form& f) { f.loads[0] = "0.0,    6.0,    100000000000000000000, KIC PIK"; }},
      {"description with a comma",
       [](TaskForm& f) {
         SetLoad(f, 0, {0, 6, 45, "KIC PIK, TATLI SU", 0});
       },
       [](Form& f) { f.loads[0] = "0.0,    6.0,    45.0, \"KIC PIK, TATLI SU\""; }},
      {"append: the file still ends without a line end",
       [&](TaskForm& f) { InsertLoad(f, 2, added); },
       [](Form& f) {
         f.loadCount = "3";
         f.loads.push_back("20, 30.5, 12.25, GUVERTE");
       }},
      {"insert first", [&](TaskForm& f) { InsertLoad(f, 0, added); },
       [](Form& f) {
         f.loadCount = "3";
         f.loads.insert(f.loads.begin(), "20, 30.5, 12.25, GUVERTE");
       }},
      {"remove", [](TaskForm& f) { RemoveLoad(f, 0); },
       [](Form& f) {
         f.loadCount = "1";
         f.loads.erase(f.loads.begin());
       }},
      {"move", [](TaskForm& f) { MoveLoad(f, 1, 0); },
       [](Form& f) { std::swap(f.loads[0], f.loads[1]); }},
      {"sort by start",
       [&](TaskForm& f) {
         InsertLoad(f, 0, added);
         SortLoadsByStart(f);
       },
       [](Form& f) {
         // Inserted first and then sorted, the new load ends up where an append would put it, so
         // the expected bytes are the same.
         f.loadCount = "3";
         f.loads.push_back("20, 30.5, 12.25, GUVERTE");
       }},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh form, so the edits do not carry over between cases.
    TaskForm form = OpenTaskForm(FormText(Base()), "t");
    c.edit(form);
    Form expected = Base();
    c.expected(expected);
    EXPECT_EQ(FormBytes(form), FormText(expected)) << c.name;
    // What the form holds is what the reader reads from its bytes.
    EXPECT_TRUE(SameTask(ParseTaskText(FormBytes(form), "t"), form.task)) << c.name;
  }
}

TEST(TaskForm, RefusesWhatTheFormCannotHold) {
  TaskForm form = OpenTaskForm(FormText(Base()), "t");
  const std::string before = FormBytes(form);
  // Refused inputs: a quote in a text, a line end in a text, a NaN weight, a load index past the
  // two loads, an insert position past size + 1, and a removal past the end.
  const std::function<void()> refused[] = {
      [&] { SetTitle(form, "A \"B\""); },
      [&] {
        SetLoad(form, 0, {0, 6, 45, "IKI\nSATIR", 0});
      },
      [&] {
        SetLoad(form, 0, {0, 6, std::nan(""), "X", 0});
      },
      [&] {
        SetLoad(form, 5, {0, 6, 45, "X", 0});
      },
      [&] {
        InsertLoad(form, 9, {0, 6, 45, "X", 0});
      },
      [&] { RemoveLoad(form, 2); },
  };
  for (const auto& edit : refused) EXPECT_THROW(edit(), Error);
  // Unchanged bytes show that each refusal comes before any change to the lines.
  EXPECT_EQ(FormBytes(form), before);

  TaskForm full = NewTaskForm();
  for (int i = 0; i < kTableCapacity; ++i)
    InsertLoad(full, full.task.loads.size(), {0, 1, 1, "", 0});
  EXPECT_THROW(InsertLoad(full, 0, {0, 1, 1, "", 0}), Error);
  // The refused insert leaves the count at capacity.
  EXPECT_EQ(full.task.loadCount, kTableCapacity);
}

TEST(TaskForm, NewTaskIsAnEmptyFormTheReaderTakes) {
  TaskForm form = NewTaskForm();
  EXPECT_TRUE(form.task.loads.empty());
  SetTitle(form, "YENI");
  InsertLoad(form, 0, {0, 10, 100, "AMBAR 1", 0});
  const TaskData read = ParseTaskText(FormBytes(form), "t");
  EXPECT_EQ(read.title, "YENI");
  ASSERT_EQ(read.loads.size(), 1u);
  // The inserted load gets the first table line as its number.
  EXPECT_EQ(read.loads[0].line, kFirstLoadLine);
}

TEST(TaskForm, ALoadSplitOverTwoLinesIsWrittenOnOneLine) {
  Form split = Base();
  split.loadCount = "1";
  // The load's description stands alone on the following line, while the count says one load.
  split.loads = {"0,40,80", "AMBAR 1"};
  std::vector<int> irregular;
  TaskForm form = OpenTaskForm(FormText(split), "t", &irregular);
  EXPECT_EQ(irregular, std::vector<int>{kFirstLoadLine});
  // The rewritten line uses the ", " separators of LoadLineText.
  EXPECT_EQ(form.lines[kFirstLoadLine - 1].text, "0, 40, 80, AMBAR 1");
  EXPECT_TRUE(SameTask(ParseTaskText(FormBytes(form), "t"), form.task));
}

TEST(TaskForm, SavingReplacesTheFileOnlyWithWhatReadsBackTheSame) {
  ScratchDir dir;
  const std::string original = FormText(Base());
  WriteBytes("gorev.tsk", original);
  TaskForm form = OpenTaskForm(original, "gorev.tsk");
  SetLoad(form, 1, {6, 12, 125, "TANK, IS", 0});
  SaveTaskForm(form, "gorev.tsk");
  EXPECT_EQ(ReadBytes("gorev.tsk"), FormBytes(form));
  // The rename consumed the temporary file.
  EXPECT_FALSE(std::filesystem::exists("gorev.tsk.kaydediliyor"));

  // A station count the reader refuses: nothing is written.
  const std::string saved = ReadBytes("gorev.tsk");
  // The reader refuses a count of 1, so this save must fail before anything is written.
  SetStationCount(form, 1);
  try {
    SaveTaskForm(form, "gorev.tsk");
    ADD_FAILURE() << "saved a form the reader refuses";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("KAYDEDILMEDI"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadBytes("gorev.tsk"), saved);
  // The directory holds only the task file, so no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);

  // Values that the bytes do not hold (a form changed past the edits):
  // the bytes would read back as another task, so nothing is written.
  TaskForm stray = OpenTaskForm(saved, "gorev.tsk");
  // Changing the task directly leaves the lines unchanged, so the bytes read back with the old
  // weight.
  stray.task.loads[0].weight = 999;
  try {
    SaveTaskForm(stray, "gorev.tsk");
    ADD_FAILURE() << "saved bytes that read back as another task";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("AYNI GOREV OLARAK GERI OKUNMUYOR"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(ReadBytes("gorev.tsk"), saved);
}

}  // namespace
}  // namespace tarvelonda
