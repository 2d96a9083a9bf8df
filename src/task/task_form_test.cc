/*
 * Tests for the editable task form, built on Form records from task_writer.h that FormText turns
 * into file text line by line, so every expected byte string is written as the file's own fields.
 * Opening must give back the same bytes for randomly generated files and the shipped example, and
 * each edit must change only the fields it names while keeping spacing, quoting and line ends
 * elsewhere. Further cases cover the edits that are refused, lines the reader splits otherwise
 * than the form intends, and the guarded save. The last case covers the name that save as picks.
 */
#include "task/task_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "base/error.h"
#include "task/task_file.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// Forms of every kind the reader takes: each line end, quoted texts with
// commas, 8-bit bytes, blanks around fields, no final line end, and line
// ends mixed in one file.
std::string GeneratedForm(unsigned seed) {
  // Seeded, so a seed printed by a failing check builds the same form again on every run.
  std::mt19937 random(seed);
  // Maps the generator to 0 .. n-1; pick(3) chooses one of the three line ends, pick(2) == 0 a
  // coin toss.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* ends[] = {"\r\n", "\n", "\r"};
  const char* texts[] = {"AMBAR 1",
                         "\"AMBAR 1, ALT\"",
                         "  TANK \xfc\xe7",
                         "\"  KENAR \"",
                         "YAKIT (HFO) NO.1 IS/SK",
                         "\xc3\x87\xc4\xb1kt\xc4\xb1",
                         ""};
  Form form;
  form.lineEnd = ends[pick(3)];
  form.finalLineEnd = pick(2) == 0;
  form.title = texts[pick(7)];
  // Blanks are added or left out before the first field and after the comma; for picks 1 then 0
  // the line is " 0.0,120.5 , 41".
  form.range = std::string(pick(2) ? " " : "") + "0.0," + (pick(2) ? "  " : "") + "120.5 , 41";
  form.loads.clear();
  // From 0 to 8 loads, so some forms have an empty table.
  const int count = pick(9);
  for (int i = 0; i < count; ++i) {
    // Load 2, for example, gives "2.25,   5," then perhaps four blanks, then "21.0, " and a text,
    // so each field carries its own spacing for the form to keep.
    form.loads.push_back(std::to_string(i) + ".25,   " + std::to_string(i + 3) + "," +
                         std::string(pick(2) ? "    " : "") + std::to_string(10 * i + 1) + ".0, " +
                         texts[pick(7)]);
  }
  // The count line agrees with the loads made, so the reader takes the table.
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
  // Forms the reader refuses are skipped, so only forms it takes are counted as opened.
  for (unsigned seed = 0; seed < 400; ++seed) {
    const std::string text = GeneratedForm(seed);
    TaskData read;
    try {
      read = ParseTaskText(text, "t");
    } catch (const Error&) {
      continue;  // a mixed line end may make a form the reader refuses
    }
    const TaskForm form = OpenTaskForm(text, "t");
    // A file the reader takes as written holds no irregular line, it writes back unchanged, and
    // the form's values match the reader's.
    EXPECT_TRUE(IrregularLines(form).empty()) << seed;
    EXPECT_EQ(FormBytes(form), text) << seed;
    EXPECT_TRUE(SameTask(form.task, read)) << seed;
    ++opened;
  }
  // Keeps the skips rare: fewer than 301 opened forms out of 400 would leave too little tested.
  EXPECT_GT(opened, 300);
  // The example file must round-trip too, under its own mix of lines.
  const std::string example = ReadBytes(TARVELONDA_TEST_DATA "/../../examples/Tarvelonda.TSK");
  EXPECT_EQ(FormBytes(OpenTaskForm(example, "ornek")), example);
}

// A small form to edit, in LF, with no final line end.
Form Base() {
  Form form;
  form.lineEnd = "\n";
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
  const LoadItem added{20, 30.5, 12.25, "GUVERTE", 0};
  const Case cases[] = {
      {"range end", [](TaskForm& f) { SetRangeEnd(f, 119.5); },
       [](Form& f) { f.range = "0.0, 119.5, 41"; }},
      {"same value, text kept", [](TaskForm& f) { SetRangeStart(f, 0); }, [](Form&) {}},
      {"stations above the table", [](TaskForm& f) { SetStationCount(f, 5000); },
       [](Form& f) { f.range = "0.0, 120.0, 5000"; }},
      {"title with a leading blank", [](TaskForm& f) { SetTitle(f, " M/V A"); },
       [](Form& f) { f.title = "\" M/V A\""; }},
      {"title holding quotes",
       [](TaskForm& f) { SetTitle(f, "M/V \"\xc5\x9e\xc3\x9cKR\xc3\x9c\""); },
       [](Form& f) { f.title = "M/V \"\xc5\x9e\xc3\x9cKR\xc3\x9c\""; }},
      {"a description that is only a number is quoted",
       [](TaskForm& f) {
         // Only the description is written anew: the three numbers keep their text and spacing,
         // while the bare number is put in quotes.
         SetLoad(f, 0, {0, 6, 45, "5", 0});
       },
       [](Form& f) { f.loads[0] = "0.0,    6.0,    45.0, \"5\""; }},
      {"weight",
       [](TaskForm& f) {
         // 45 becomes "0.1", the shortest text reading back as 0.1; the blanks before the field
         // stay.
         SetLoad(f, 0, {0, 6, 0.1, "KIC PIK", 0});
       },
       [](Form& f) { f.loads[0] = "0.0,    6.0,    0.1, KIC PIK"; }},
      {"large number in plain decimal",
       [](TaskForm& f) {
         // 1e20 is written as 21 plain digits, not in exponent form.
         SetLoad(f, 0, {0, 6, 1e20, "KIC PIK", 0});
       },
       [](Form& f) { f.loads[0] = "0.0,    6.0,    100000000000000000000, KIC PIK"; }},
      {"description with a comma",
       [](TaskForm& f) {
         // The comma forces quotes, as in the base form's second load.
         SetLoad(f, 0, {0, 6, 45, "KIC PIK, TATLI SU", 0});
       },
       [](Form& f) { f.loads[0] = "0.0,    6.0,    45.0, \"KIC PIK, TATLI SU\""; }},
      {"append: the file still ends without a line end",
       [&](TaskForm& f) { InsertLoad(f, 2, added); },
       [](Form& f) {
         // The count line is rewritten along with the table.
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
         // Start 20 sorts after starts 0 and 6, so the result equals the append case.
         InsertLoad(f, 0, added);
         SortLoadsByStart(f);
       },
       [](Form& f) {
         f.loadCount = "3";
         f.loads.push_back("20, 30.5, 12.25, GUVERTE");
       }},
  };
  for (const Case& c : cases) {
    // Each case starts from a freshly opened base, so edits do not build on one another.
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
  // A comma or trailing blank would force quotes around a text holding quotes; a line end cannot
  // stand in a line; NaN is no number; indexes 5, 9 and 2 lie past a two-load table.
  const std::function<void()> refused[] = {
      [&] { SetTitle(form, "A, \"B\""); },
      [&] { SetTitle(form, "\"B\" A"); },
      [&] { SetTitle(form, "A \"B\" "); },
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
  // The refused edits leave the bytes exactly as they were.
  EXPECT_EQ(FormBytes(form), before);

  TaskForm full = NewTaskForm();
  // Each load is appended at the end, filling the table to its limit.
  for (int i = 0; i < kTableCapacity; ++i)
    InsertLoad(full, full.task.loads.size(), {0, 1, 1, "", 0});
  // One load beyond the limit is refused, and the count stays at the limit.
  EXPECT_THROW(InsertLoad(full, 0, {0, 1, 1, "", 0}), Error);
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
  // The new form's lines above the table leave the first load on the line the reader expects for
  // it.
  EXPECT_EQ(read.loads[0].line, kFirstLoadLine);
}

// Lines the reader splits otherwise than the form intends keep their
// bytes through edits elsewhere, are named with the likely cause, and are
// written anew only when their own values are set.
TEST(TaskForm, MisreadLinesKeepTheirBytesUntilTheirValuesAreSet) {
  struct Case {
    const char* name;
    std::function<void(Form&)> file;
    int line;           // the irregular line
    const char* cause;  // a part of its cause
    std::function<void(TaskForm&)> correct;
    std::function<void(Form&)> corrected;
  };
  // Each case breaks one line of the base, names the line and a part of the reported cause, then
  // sets that load's values and gives the line expected afterwards.
  const Case cases[] = {
      {"decimal comma on the last load line, a field too many",
       [](Form& f) { f.loads[1] = "116.0, 119,5,   25.0, ZINCIR LOKMASI"; }, kFirstLoadLine + 1,
       "'119,5' BIR ONDALIK VIRGUL OLABILIR",
       [](TaskForm& f) {
         // "119,5" reads as two fields, one too many; the corrected line is written whole, with ",
         // " between the shortest numbers.
         SetLoad(f, 1, {116, 119.5, 25, "ZINCIR LOKMASI", 0});
       },
       [](Form& f) { f.loads[1] = "116, 119.5, 25, ZINCIR LOKMASI"; }},
      {"decimal comma read as a description", [](Form& f) { f.loads[1] = "12.0, 18.0, 210,5"; },
       kFirstLoadLine + 1, "'210,5' BIR ONDALIK VIRGUL OLABILIR",
       [](TaskForm& f) {
         // "210,5" reads as weight 210 and description "5", a bare number after a weight without
         // decimals.
         SetLoad(f, 1, {12, 18, 210.5, "ANKRAJ", 0});
       },
       [](Form& f) { f.loads[1] = "12, 18, 210.5, ANKRAJ"; }},
      {"a comma in the last description without quotes",
       [](Form& f) { f.loads[1] = "6.0,  12.0,  120.0, TANK, IS"; }, kFirstLoadLine + 1, "TIRNAK",
       [](TaskForm& f) {
         // Unquoted, the comma splits the last description; the line written anew quotes it.
         SetLoad(f, 1, {6, 12, 120, "TANK, IS", 0});
       },
       [](Form& f) { f.loads[1] = "6, 12, 120, \"TANK, IS\""; }},
      {"a load split over two lines",
       [](Form& f) {
         // Three lines for two loads: "0,40,80" lacks a description and the reader takes the next
         // line as it, while the count line stays "2".
         f.loads = {"0,40,80", "AMBAR 1", "6.0,  12.0,  120.0, \"TANK, IS\""};
       },
       kFirstLoadLine, "SONRAKI SATIRA",
       [](TaskForm& f) {
         SetLoad(f, 0, {0, 40, 80, "AMBAR 1", 0});
       },
       [](Form& f) {
         // Setting the load joins its two lines into one.
         f.loads = {"0, 40, 80, AMBAR 1", "6.0,  12.0,  120.0, \"TANK, IS\""};
       }},
  };
  for (const Case& c : cases) {
    Form file = Base();
    c.file(file);
    const TaskForm opened = OpenTaskForm(FormText(file), "t");
    // Opening keeps the misread bytes as they are.
    EXPECT_EQ(FormBytes(opened), FormText(file)) << c.name;
    const std::vector<IrregularLine> found = IrregularLines(opened);
    ASSERT_FALSE(found.empty()) << c.name;
    EXPECT_EQ(found.front().line, c.line) << c.name;
    // Causes are matched by a part of their text, so wording around that part may change.
    EXPECT_NE(found.front().cause.find(c.cause), std::string::npos)
        << c.name << ": " << found.front().cause;

    // Other values changed: the misread line keeps its bytes.
    TaskForm form = opened;
    // Title and range are edited; the misread line must come out unchanged.
    SetTitle(form, "DEGISTI");
    SetRangeEnd(form, 119.5);
    Form expected = file;
    expected.title = "DEGISTI";
    expected.range = "0.0, 119.5, 41";
    EXPECT_EQ(FormBytes(form), FormText(expected)) << c.name;

    // Its own values set: written anew, no longer irregular.
    form = opened;
    c.correct(form);
    Form corrected = file;
    c.corrected(corrected);
    EXPECT_EQ(FormBytes(form), FormText(corrected)) << c.name;
    // Once every number of the load was set, the line is no longer listed.
    EXPECT_TRUE(IrregularLines(form).empty()) << c.name;
    EXPECT_TRUE(SameTask(ParseTaskText(FormBytes(form), "t"), form.task)) << c.name;
  }
}

TEST(TaskForm, TheTableKeepsItsOrderWhileALoadSpansLines) {
  Form split = Base();
  split.loads = {"0,40,80", "AMBAR 1", "6.0,  12.0,  120.0, IS"};
  TaskForm form = OpenTaskForm(FormText(split), "t");
  const std::vector<IrregularLine> found = IrregularLines(form);
  // The split load is listed, and so is load 1, which the second entry names.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1].load, 1);
  EXPECT_NE(found[1].cause.find("KENDI SATIRINDA DEGIL"), std::string::npos) << found[1].cause;
  const std::string before = FormBytes(form);
  // Inserting, moving and sorting would change the order while a load spans lines, so each is
  // refused and the bytes stay.
  EXPECT_THROW(InsertLoad(form, 1, {1, 2, 3, "X", 0}), Error);
  EXPECT_THROW(MoveLoad(form, 1, 0), Error);
  EXPECT_THROW(SortLoadsByStart(form), Error);
  EXPECT_EQ(FormBytes(form), before);
  // Removing the split load takes both its lines.
  RemoveLoad(form, 0);
  Form expected = Base();
  expected.loadCount = "1";
  expected.loads = {"6.0,  12.0,  120.0, IS"};
  EXPECT_EQ(FormBytes(form), FormText(expected));
  EXPECT_TRUE(IrregularLines(form).empty());
}

TEST(TaskForm, SavingReplacesTheFileOnlyWithWhatReadsBackTheSame) {
  ScratchDir dir;
  const std::string original = FormText(Base());
  WriteBytes("gorev.tsk", original);
  TaskForm form = OpenTaskForm(original, "gorev.tsk");
  SetLoad(form, 1, {6, 12, 125, "TANK, IS", 0});
  // The comma in the description forces quotes; the save then writes the form's bytes and leaves
  // no ".kaydediliyor" file beside it.
  SaveTaskForm(form, "gorev.tsk");
  EXPECT_EQ(ReadBytes("gorev.tsk"), FormBytes(form));
  EXPECT_FALSE(std::filesystem::exists("gorev.tsk.kaydediliyor"));

  // A station count the reader refuses: nothing is written.
  const std::string saved = ReadBytes("gorev.tsk");
  // One station is a value the reader refuses, so saving must stop before writing.
  SetStationCount(form, 1);
  try {
    SaveTaskForm(form, "gorev.tsk");
    ADD_FAILURE() << "saved a form the reader refuses";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("KAYDEDILMEDI"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadBytes("gorev.tsk"), saved);
  // Only the task file is in the folder: the refused save left no scratch file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);

  // Values that the bytes do not hold (a form changed past the edits):
  // the bytes would read back as another task, so nothing is written.
  TaskForm stray = OpenTaskForm(saved, "gorev.tsk");
  // Changes the values without touching the lines, so the bytes would read back as another task.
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

// The save writes the user's file: through a link, with its permissions,
// only where this user may write, and its messages name that file.
TEST(TaskForm, SavingWritesTheUsersFileAsItIs) {
  namespace fs = std::filesystem;
  ScratchDir dir;
  const std::string original = FormText(Base());
  TaskForm form = OpenTaskForm(original, "bagli.tsk");
#ifndef _WIN32
  fs::create_directory("ortak");
  WriteBytes("ortak/gemi.tsk", original);
  // The task is saved through a link to a file in another folder, holding mode 0640.
  fs::create_symlink("ortak/gemi.tsk", "bagli.tsk");
  fs::permissions("ortak/gemi.tsk", fs::perms(0640));
  SetLoad(form, 0, {0, 6, 47.5, "KIC PIK", 0});
  SaveTaskForm(form, "bagli.tsk");
  // The link is still a link, the file it points to holds the new bytes, and its mode is kept.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("bagli.tsk")));
  EXPECT_EQ(ReadBytes("ortak/gemi.tsk"), FormBytes(form));
  EXPECT_EQ(fs::status("ortak/gemi.tsk").permissions(), fs::perms(0640));
  EXPECT_FALSE(fs::exists("ortak/gemi.tsk.kaydediliyor"));

  // Read only: refused with the reason where this user may not write it
  // (root may), and the mode is kept either way.
  fs::permissions("ortak/gemi.tsk", fs::perms(0444));
  SetLoad(form, 0, {0, 6, 48, "KIC PIK", 0});
  // Asked of the system, since root may write a read-only file; either way is checked against it.
  const bool mayWrite = access("ortak/gemi.tsk", W_OK) == 0;
  const std::string before = ReadBytes("ortak/gemi.tsk");
  try {
    SaveTaskForm(form, "bagli.tsk");
    EXPECT_TRUE(mayWrite) << "saved over a file this user may not write";
    EXPECT_EQ(ReadBytes("ortak/gemi.tsk"), FormBytes(form));
  } catch (const Error& e) {
    EXPECT_FALSE(mayWrite) << e.what();
    EXPECT_NE(std::string(e.what()).find("'bagli.tsk' KAYDEDILEMEDI: DOSYAYA YAZMA IZNI YOK"),
              std::string::npos)
        << e.what();
    EXPECT_EQ(ReadBytes("ortak/gemi.tsk"), before);
  }
  // Whether written or refused, the file keeps mode 0444.
  EXPECT_EQ(fs::status("ortak/gemi.tsk").permissions(), fs::perms(0444));
#endif

  // A folder that is not there: the message names the user's file.
  try {
    // The message must name the user's path and never the scratch name.
    SaveTaskForm(form, "yok/gorev.tsk");
    ADD_FAILURE() << "saved into a folder that does not exist";
  } catch (const Error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("'yok/gorev.tsk' KAYDEDILEMEDI: KLASOR YOK"), std::string::npos) << what;
    EXPECT_EQ(what.find("kaydediliyor"), std::string::npos) << what;
  }

  // A folder that holds the name is refused before anything is written:
  // the folder stays as it was, and no scratch file is left behind.
  fs::create_directory("klasor.tsk");
  WriteBytes("klasor.tsk/icerik", "x");
  try {
    SaveTaskForm(form, "klasor.tsk");
    ADD_FAILURE() << "saved over a folder";
  } catch (const Error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("'klasor.tsk' KAYDEDILEMEDI"), std::string::npos) << what;
    EXPECT_EQ(what.find("kaydediliyor"), std::string::npos) << what;
  }
  EXPECT_EQ(ReadBytes("klasor.tsk/icerik"), "x");
  EXPECT_FALSE(fs::exists("klasor.tsk.kaydediliyor"));
}

TEST(TaskForm, SaveAsGivesTheNameATaskExtension) {
  namespace fs = std::filesystem;
  const struct {
    fs::path chosen, saved;
  } named[] = {{"gemi", "gemi.tsk"},
               {"klasor/kalkis", "klasor/kalkis.tsk"},
               {"gemi.TSK", "gemi.TSK"},
               {"gemi.v2", "gemi.v2"}};
  for (const auto& n : named) EXPECT_EQ(SaveAsPath(n.chosen), n.saved) << n.chosen;
  // ".OUT" is refused in any case, with or without a folder in the name.
  for (const char* refused : {"gemi.OUT", "klasor/gemi.out", "gemi.Out"}) {
    try {
      SaveAsPath(refused);
      ADD_FAILURE() << "save as took " << refused;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("SONUC DOSYASI UZANTISI (.OUT)"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace tarvelonda
