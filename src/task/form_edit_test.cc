/*
 * Tests how the editor reads typed and pasted text, how a finding is mapped to a table cell, and
 * how row and cell edits change a TaskForm. Most cases sit in tables run in a loop, and each
 * failure message carries the text or subject that failed. Edits go through free functions that
 * take the form. The checks read form.task, form.lines and IrregularLines, so a misread row can be
 * followed from opening, through correction, to removal.
 */
#include "task/form_edit.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "task/task_data.h"
#include "task/task_file.h"
#include "task/task_form.h"

namespace tarvelonda {
namespace {

TEST(FormEdit, ParsesNumbersAsTypedWithTheDecimalCommaRule) {
  struct Case {
    const char* text;
    bool reads;
    double value;
  };
  // The comma serves as the decimal point only when it is the one separator: '1.234,5' mixes both
  // and '1,234,5' has two commas, so both are refused. A bare trailing or leading comma still
  // reads, '12,' as 12 and ',5' as 0.5. A '+' sign, hex, nan, inf, an overflowing '1e400' and
  // inner spaces are refused.
  const Case cases[] = {
      {"12.5", true, 12.5},  {"12,5", true, 12.5}, {" \t-0,25 \r", true, -0.25},
      {"1e3", true, 1000},   {"120", true, 120},   {"1.234,5", false, 0},
      {"1,234,5", false, 0}, {"12,", true, 12},    {",5", true, 0.5},
      {"+5", false, 0},      {"", false, 0},       {"   ", false, 0},
      {"nan", false, 0},     {"inf", false, 0},    {"1e400", false, 0},
      {"12 5", false, 0},    {"0x10", false, 0},   {"abc", false, 0},
  };
  for (const Case& c : cases) {
    // The value is compared only when the text reads, so a refused parse may leave it as it is.
    double value = -99;
    EXPECT_EQ(ParseEditorNumber(c.text, value), c.reads) << "'" << c.text << "'";
    if (c.reads) {
      EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
  }
}

TEST(FormEdit, AStationCountMustBeWhole) {
  struct Case {
    FormField field;
    const char* text;
    bool reads;
  };
  // Only kStationField demands a whole number: '48,0' reads as 48 while '48,5' does not, yet the
  // same '48,5' reads in kEndField. In the station field '1e9' is refused although '999999999' is
  // accepted.
  const Case cases[] = {
      {kStationField, "48", true},        {kStationField, "48,0", true},
      {kStationField, "48,5", false},     {kStationField, "1e9", false},
      {kStationField, "999999999", true}, {kEndField, "48,5", true},
      {kStartField, "x", false},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(ParseFieldNumber(c.field, c.text, value), c.reads) << c.text;
  }
}

TEST(FormEdit, ReadsPastedRowsAndNamesTheCellThatDoesNotRead) {
  const std::vector<LoadItem> loads =
      PastedLoads("5\t12,25\t30\tTANK 3\r\n\r\n \t \n20\t30\t12.5\t\"GUVERTE \"\"A\"\"\"\n1\t2\t3");
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[0].end, 12.25);
  EXPECT_EQ(loads[0].description, "TANK 3");
  EXPECT_EQ(loads[1].weight, 12.5);
  EXPECT_EQ(loads[1].description, "GUVERTE \"A\"");
  EXPECT_EQ(loads[2].description, "");
  EXPECT_TRUE(PastedLoads("").empty());
  struct Bad {
    const char* text;
    const char* message;
  };
  // Rows are counted among the pasted lines and columns from 1. A semicolon does not split cells,
  // so '1;2;3' is one cell and fails the three-column rule.
  const Bad bad[] = {
      {"1\t2\n", "YAPISTIRILAN SATIR 1: EN AZ UC SUTUN GEREKLI (BASLANGIC, BITIS, AGIRLIK)"},
      {"1\t2\t3\n1.234,5\t2\t3\n", "YAPISTIRILAN SATIR 2, SUTUN 1: SAYI DEGIL, '1.234,5' BULUNDU"},
      {"1\t2\tX\n", "YAPISTIRILAN SATIR 1, SUTUN 3: SAYI DEGIL, 'X' BULUNDU"},
      {"1;2;3\n", "YAPISTIRILAN SATIR 1: EN AZ UC SUTUN GEREKLI (BASLANGIC, BITIS, AGIRLIK)"},
  };
  for (const Bad& b : bad) {
    try {
      PastedLoads(b.text);
      ADD_FAILURE() << b.text;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), b.message);
    }
  }
}

TEST(FormEdit, MarksTheValueAFindingIsAbout) {
  struct Case {
    Subject subject;
    int line;
    int load;
    FormCell cell;
  };
  // Loads count from 0, so the third load is on line kFirstLoadLine + 2 and in table row 2.
  const int load3 = kFirstLoadLine + 2;
  const Case cases[] = {
      {Subject::kTitle, kTitleLine, -1, {kFieldRow, kTitleField}},
      {Subject::kRangeStart, kRangeLine, -1, {kFieldRow, kStartField}},
      {Subject::kRangeEnd, kRangeLine, -1, {kFieldRow, kEndField}},
      {Subject::kStationCount, kRangeLine, -1, {kFieldRow, kStationField}},
      {Subject::kLoadCount, kCountLine, -1, {kFieldRow, kStationField}},
      {Subject::kLoad, load3, 2, {2, kStart}},
      {Subject::kLoadStart, load3, 2, {2, kStart}},
      {Subject::kLoadEnd, load3, 2, {2, kEnd}},
      {Subject::kLoadWeight, load3, 2, {2, kWeight}},
      {Subject::kLoadDescription, load3, 2, {2, kDescription}},
      // The load named wins over the line: a load split over two lines.
      {Subject::kLoadWeight, load3 + 1, 2, {2, kWeight}},
      // Without a load, the line's.
      {Subject::kLoadEnd, load3, -1, {2, kEnd}},
      // A line as a whole: its first value.
      {Subject::kLine, kRangeLine, -1, {kFieldRow, kStartField}},
      {Subject::kLine, kCountLine, -1, {kFieldRow, kStationField}},
      {Subject::kLine, load3, -1, {2, kStart}},
      {Subject::kLine, 3, -1, {kFieldRow, kTitleField}},
      // On no line (the calculation as a whole): no value.
      {Subject::kLine, 0, -1, kNoCell},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellOf(c.subject, c.line, c.load), c.cell)
        << static_cast<int>(c.subject) << " " << c.line << " " << c.load;
  }
  // The finding's own pair {0, 2} sends the mark to row 0, although its line is the line of load
  // 2.
  Finding duplicate{Level::kWarning, load3, "", {0, 2}, Split::kAsIntended, Subject::kLoad};
  EXPECT_EQ(CellOfFinding(duplicate), (FormCell{0, kStart}));
}

TEST(FormEdit, EditsRowsAndCells) {
  TaskForm form = NewTaskForm();
  // A new load spans the whole range, so with the end set to 100 the inserted row gets start 0 and
  // end 100.
  SetRangeEnd(form, 100);
  InsertNewLoad(form, 0);
  ASSERT_EQ(form.task.loads.size(), 1u);
  EXPECT_EQ(form.task.loads[0].start, 0);
  EXPECT_EQ(form.task.loads[0].end, 100);
  InsertLoads(form, 1, {{1, 2, 3, "A", 0}, {4, 5, 6, "B", 0}});
  // The copies of rows 0 and 2 land after row 2, so the table reads '-AB-B'.
  DuplicateLoads(form, {0, 2});
  auto descriptions = [&] {
    std::string d;
    for (const LoadItem& l : form.task.loads) d += (l.description.empty() ? "-" : l.description);
    return d;
  };
  EXPECT_EQ(descriptions(), "-AB-B");
  // Indices refer to the table before removal: A and the copied blank go, which leaves '-BB'.
  RemoveLoads(form, {1, 3});
  EXPECT_EQ(descriptions(), "-BB");
  SetCell(form, {1, kWeight}, 7.5, "");
  SetCell(form, {2, kDescription}, 0, "C");
  SetCell(form, {kFieldRow, kStationField}, 12, "");
  SetCell(form, {kFieldRow, kTitleField}, 0, "GEMI");
  EXPECT_EQ(form.task.loads[1].weight, 7.5);
  EXPECT_EQ(form.task.loads[2].description, "C");
  EXPECT_EQ(form.task.stationCount, 12);
  EXPECT_EQ(form.task.title, "GEMI");
  // loadCount is never set here; it follows the number of rows.
  EXPECT_EQ(form.task.loadCount, 3);
  // Each refused edit throws and must leave form.lines as they were: row 3 does not exist, kLength
  // is refused as a column, and a title may not hold a line break.
  const TaskForm before = form;
  EXPECT_THROW(SetCell(form, {3, kStart}, 1, ""), Error);
  EXPECT_THROW(SetCell(form, {0, kLength}, 1, ""), Error);
  EXPECT_THROW(SetCell(form, {kFieldRow, kTitleField}, 0, "A\nB"), Error);
  EXPECT_EQ(form.lines, before.lines);
}

// A misread load is corrected only by its numbers entered in the table,
// each of them: a description typed alone keeps the row misread (listed,
// and asked about before a save) and says which numbers are missing.
TEST(FormEdit, AMisreadRowIsCorrectedOnlyByEachOfItsNumbersEntered) {
  TaskForm opened = NewTaskForm();
  InsertLoads(opened, 0, {{0, 6, 45, "KIC PIK", 0}, {116, 119, 5, "X", 0}});
  // The last line holds the second load. Its text is replaced by one in which '119,5' can be read
  // as two values, and reopening the bytes turns that row into the misread one.
  const size_t misread = opened.lines.size() - 1;
  opened.lines[misread].text = "116.0, 119,5,   25.0, ZINCIR LOKMASI";
  opened = OpenTaskForm(FormBytes(opened), "k.tsk");
  ASSERT_EQ(IrregularLines(opened).size(), 1u);
  struct Cell {
    int column;
    double value;
  };
  const struct {
    const char* name;
    std::vector<Cell> cells;  // set in this order, the description first
    const char* missing;      // in the cause while still misread; null once corrected
  } cases[] = {
      {"the description alone", {}, "BASLANGIC, BITIS, AGIRLIK TABLODA HENUZ GIRILMEDI"},
      {"end and weight", {{kEnd, 119.5}, {kWeight, 25}}, "; BASLANGIC TABLODA HENUZ"},
      {"start retyped as read, weight", {{kStart, 116}, {kWeight, 25}}, "; BITIS TABLODA"},
      {"all three", {{kWeight, 25}, {kStart, 116}, {kEnd, 119.5}}, nullptr},
  };
  for (const auto& c : cases) {
    TaskForm form = opened;
    // The description goes in first in every case, so only the numbers decide whether the mark
    // clears.
    SetCell(form, {1, kDescription}, 0, "ZINCIR LOKMASI");
    for (const Cell& cell : c.cells) SetCell(form, {1, cell.column}, cell.value, "");
    const std::vector<IrregularLine> found = IrregularLines(form);
    // In every state the form's bytes must read back as the task the form holds.
    EXPECT_TRUE(SameTask(ParseTaskText(FormBytes(form), "t"), form.task)) << c.name;
    if (!c.missing) {
      EXPECT_TRUE(found.empty()) << c.name;
      // Once corrected, the line is rewritten from the table values with a decimal point and no
      // trailing zeros.
      EXPECT_EQ(form.lines[misread].text, "116, 119.5, 25, ZINCIR LOKMASI") << c.name;
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.name;
    EXPECT_EQ(found[0].load, 1) << c.name;
    EXPECT_EQ(found[0].line, static_cast<int>(misread + 1)) << c.name;
    EXPECT_NE(found[0].cause.find("'119,5' BIR ONDALIK VIRGUL"), std::string::npos) << c.name;
    EXPECT_NE(found[0].cause.find(c.missing), std::string::npos)
        << c.name << ": " << found[0].cause;
    // Still misread: the table keeps its order.
    EXPECT_THROW(SortLoadsByStart(form), Error) << c.name;
  }
  // Removing the row takes its mark with it.
  TaskForm form = opened;
  SetCell(form, {1, kDescription}, 0, "ZINCIR LOKMASI");
  RemoveLoads(form, {1});
  EXPECT_TRUE(IrregularLines(form).empty());
}

}  // namespace
}  // namespace tarvelonda
