/*
 * Checks that GatherMarks puts each slip on the value its subject names, and that the editor's
 * texts read as expected. Each test builds a Form, turns it into bytes with FormText and evaluates
 * them with EvaluateForm. The resulting LiveResult goes to GatherMarks together with any typed
 * texts and misread lines. The expectations also fix the list's order: typed texts first, then
 * misread lines, then what the result says.
 */
#include "editor/form_marks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "task_writer.h"

namespace tarvelonda {
namespace {

// Where the editor marks a slip of a form as the reader and the checks
// find it: from the subject they give, never from the message's words.
TEST(FormMarks, MarkTheValueTheSlipIsAbout) {
  // Each case has a form, a fragment the listed message must contain, the cell it must lead to and
  // whether it is an error. Only the first listed message that contains the fragment is checked,
  // so a fragment must not also match an earlier item.
  struct Case {
    Form form;
    const char* words;  // of the slip's message
    FormCell cell;
    bool error;
  };
  // The load count defaults to the number of load lines, so only a case that gives `count` makes
  // the two disagree. For example, two loads with "1" give the YUK SAYISI warning.
  auto form = [](std::string range, std::vector<std::string> loads, std::string count = "") {
    Form f;
    f.range = std::move(range);
    f.loadCount = count.empty() ? std::to_string(loads.size()) : count;
    f.loads = std::move(loads);
    return f;
  };
  const Case cases[] = {
      {form("0,40,1", {"0,40,80,A"}), "HATA: KESIT SAYISI", {kFieldRow, kStationField}, true},
      {form("0,X,5", {"0,40,80,A"}), "HATA: HESAP ARALIGI BITISI", {kFieldRow, kEndField}, true},
      {form("0,X,5", {"0,40,80,A"}), "NOT: HESAP ARALIGI BITISI", {kFieldRow, kEndField}, false},
      {form("X,40,5", {"0,40,80,A"}), "HATA: HESAP", {kFieldRow, kStartField}, true},
      {form("0,40,5,5", {"0,40,80,A"}), "'40,5' ONDALIK", {kFieldRow, kEndField}, false},
      {form("0,40,5", {"0,40,80,A"}, "X"), "HATA: YUK SAYISI", {kFieldRow, kStationField}, true},
      {form("40,0,5", {"0,40,80,A"}), "UYARI: HESAP ARALIGI BITISI", {kFieldRow, kEndField}, false},
      {form("0,40,5000", {"0,40,80,A"}), "UYARI: KESIT SAYISI", {kFieldRow, kStationField}, false},
      {form("0,40,5", {"0,40,80,A", "0,20,5,B"}, "1"),
       "UYARI: YUK SAYISI",
       {kFieldRow, kStationField},
       false},
      {form("0,40,5", {"0,40,80,A", "0,20,X,B"}), "HATA: YUK 2 AGIRLIGI", {1, kWeight}, true},
      {form("0,40,5", {"0,40,80,A", "0,X,8,B"}), "HATA: YUK 2 BITIM", {1, kEnd}, true},
      {form("0,40,5", {"0,40,80,A", "50,60,8,B"}), "DISINDA", {1, kStart}, false},
      {form("0,40,5", {"0,40,80,A", "0,20,12,5"}), "ONDALIK", {1, kWeight}, false},
      {form("0,40,5", {"0,40,80,A", "0,20,12,B,C"}), "5 ALAN", {1, kDescription}, false},
  };
  // No typed texts or misread lines are passed, so every listed item comes from the shared
  // evaluation of the form's own text.
  for (const Case& c : cases) {
    const LiveResult live = EvaluateForm(FormText(c.form), false);
    const FormMarks marks = GatherMarks({}, {}, &live);
    const auto found = std::find_if(marks.listed.begin(), marks.listed.end(), [&](auto& l) {
      return l.why.find(c.words) != std::string::npos;
    });
    std::string listed;
    for (const ListedMark& l : marks.listed) listed += "\n" + l.why;
    ASSERT_NE(found, marks.listed.end()) << c.words << listed;
    EXPECT_EQ(found->cell, c.cell) << found->why;
    EXPECT_EQ(found->error, c.error) << found->why;
    const ValueMark& shown =
        c.cell.first >= 0 ? marks.cells.at(c.cell) : marks.fields.at(c.cell.second);
    // A warning's value may still be red, since Mark keeps the error once any reason for the value
    // is one. So only an expected error requires the colour.
    EXPECT_TRUE(shown.error || !c.error) << found->why;
  }
}

TEST(FormMarks, ListTypedTextsFirstAndColourEveryLoadNamed) {
  Form f;
  f.loadCount = "3";
  f.loads = {"0,40,80,A", "0,10,5,B", "0,40,80,A"};
  const LiveResult live = EvaluateForm(FormText(f), false);
  // The field row's cell sorts before row 1 in the map, so the end field's text is listed first
  // even though it is given second.
  const std::map<FormCell, std::string> unread = {{{1, kWeight}, "5,5,5"},
                                                  {{kFieldRow, kEndField}, "X"}};
  // The misread line belongs to load index 1, the second load. Its line number kFirstLoadLine + 1
  // goes into the message, which the check below expects as 39.
  const std::vector<IrregularLine> misread = {{kFirstLoadLine + 1, 1, "NEDEN"}};
  const FormMarks marks = GatherMarks(unread, misread, &live);
  ASSERT_GE(marks.listed.size(), 4u);
  EXPECT_EQ(marks.listed[0].why, "BITIS: SAYI DEGIL: 'X'");
  EXPECT_EQ(marks.listed[0].cell, (FormCell{kFieldRow, kEndField}));
  EXPECT_EQ(marks.listed[1].why, "YUK 2: SAYI DEGIL: '5,5,5'");
  // Misread lines follow the typed texts in the list, and a load's misread line is listed on its
  // start cell.
  EXPECT_EQ(marks.listed[2].cell, (FormCell{1, kStart}));
  EXPECT_NE(marks.listed[2].why.find("SATIR 39: OKUYUCU"), std::string::npos);
  // The misread load's row is red throughout; a duplicate is listed on its
  // first entry, and its second is coloured.
  for (int c = kStart; c < kColumns; ++c) EXPECT_TRUE(marks.cells.at({1, c}).error) << c;
  // Loads 0 and 2 are identical, so the duplicate finding comes last and is listed on the first
  // entry's start cell. The second entry is only coloured: warning colour, no reason, yet it still
  // has an entry in `cells`.
  EXPECT_EQ(marks.listed.back().cell, (FormCell{0, kStart}));
  EXPECT_FALSE(marks.cells.at({2, kStart}).error);
  EXPECT_EQ(marks.cells.at({2, kStart}).why, "");
  // An unread field is marked in `fields`, not in `cells`, and always as an error.
  EXPECT_TRUE(marks.fields.at(kEndField).error);
  // UnreadText counts every unread cell but quotes only the first one in map order.
  EXPECT_EQ(UnreadText(unread),
            "SONUC GOSTERILMIYOR: 2 HUCREDE SAYI DEGIL (BITIS: 'X'); ONCE ONU DUZELTIN");
}

// A value typed over since the result was calculated: what the result said
// of the old value is gone, and the new text says what it lacks. A fault
// of the calculation as a whole marks no field.
TEST(FormMarks, WhatTheResultSaidOfAValueTypedOverIsGone) {
  Form f;
  f.range = "0,40,1";
  const LiveResult refused = EvaluateForm(FormText(f), false);
  ASSERT_FALSE(refused.failure.empty());
  // The failure concerns the station count field, which has since been typed over with "2,5". That
  // reads as a number but not a whole one, so the result's failure is dropped and only the typed
  // text's reason is listed.
  const FormMarks marks = GatherMarks({{{kFieldRow, kStationField}, "2,5"}}, {}, &refused);
  ASSERT_EQ(marks.listed.size(), 1u);
  EXPECT_EQ(marks.listed[0].why, "KESIT SAYISI: TAM SAYI DEGIL: '2,5'");

  Form none;
  none.loadCount = "0";
  none.loads = {};
  // With no loads, the failure names no value, so its cell is kNoCell. Mark lists it but marks no
  // field or cell.
  const LiveResult empty = EvaluateForm(FormText(none), false);
  ASSERT_FALSE(empty.failure.empty());
  const FormMarks nowhere = GatherMarks({}, {}, &empty);
  ASSERT_FALSE(nowhere.listed.empty());
  EXPECT_EQ(nowhere.listed[0].cell, kNoCell) << nowhere.listed[0].why;
  EXPECT_TRUE(nowhere.fields.empty());
}

TEST(FormMarks, StateTheFiguresOrWhyThereAreNone) {
  Form f;
  // The default form's single load gives these three figures, one per line.
  EXPECT_EQ(FiguresText(EvaluateForm(FormText(f), false)),
            "TOPLAM YUK 80.00 t\nEGRININ AGIRLIK MERKEZI 20.000 m\nYUKLERIN KENDI AGIRLIK MERKEZI "
            "20.000 m");
  f.loads = {"10,10,80,A"};
  // A load whose start equals its end makes the calculation fail; only the message's prefix is
  // checked.
  EXPECT_EQ(FiguresText(EvaluateForm(FormText(f), false)).rfind("HESAPLANAMADI: ", 0), 0u);
  // A load of -1 is a line above the table. The cause's byte must appear as DisplayText makes it
  // readable, as the expected bytes give it.
  const std::string question = KeepMisreadQuestion({{24, -1, "\xDD"}});
  EXPECT_NE(question.find("\nSATIR 24: \xC4\xB0\n"), std::string::npos) << question;
}

TEST(FormMarks, CopiedRowsPasteBackAndTheCaptionSaysUnsaved) {
  TaskData task =
      MakeTask(0, 40, 5, {{0.1, 12.5, 30, "TANK \xDD", 0}, {1, 2, 3, "", 0}, {5, 6, 7, "X", 0}});
  // Rows 0 and 2 are copied and row 1 is skipped.
  const std::string copied = CopiedLoads(task, {0, 2});
  // Each number is written by FormNumber and the description is made readable. Every row, the last
  // included, ends with a newline.
  EXPECT_EQ(copied, "0.1\t12.5\t30\tTANK \xC4\xB0\n5\t6\t7\tX\n");
  const std::vector<LoadItem> pasted = PastedLoads(copied);
  ASSERT_EQ(pasted.size(), 2u);
  EXPECT_EQ(pasted[0].start, 0.1);
  EXPECT_EQ(pasted[1].description, "X");
  // Only the file name shows, not its directory. An unsaved form gets a leading "*", and an empty
  // path reads as YENI GOREV.
  EXPECT_EQ(EditorCaption("/tmp/a/GEMI.TSK", true), "GEMI.TSK - TARVELONDA DUZENLEYICI");
  EXPECT_EQ(EditorCaption("/tmp/a/GEMI.TSK", false), "*GEMI.TSK - TARVELONDA DUZENLEYICI");
  EXPECT_EQ(EditorCaption("", false), "*YENI GOREV - TARVELONDA DUZENLEYICI");
}

}  // namespace
}  // namespace tarvelonda
