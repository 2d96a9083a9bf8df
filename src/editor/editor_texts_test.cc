#include "editor/editor_texts.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvelonda {
namespace {

// A task without a name is named first, whatever else is wrong; texts that
// do not read refuse the save before the misread lines are asked about.
TEST(EditorTexts, WhatASaveDoesFirst) {
  struct Case {
    bool named, unread, misread;
    SaveStep step;
  };
  const Case cases[] = {
      {false, true, true, SaveStep::kChooseName},   {true, true, true, SaveStep::kRefuseUnread},
      {true, false, true, SaveStep::kAskMisread},   {true, false, false, SaveStep::kWrite},
      {true, true, false, SaveStep::kRefuseUnread},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextSaveStep(c.named, c.unread, c.misread), c.step)
        << c.named << c.unread << c.misread;
  }
}

// Every question can be answered "nothing done" (Escape), and only closing
// offers to lose the changes; a question that loses nothing by default
// says so by its default answer.
TEST(EditorTexts, QuestionsOfferTheirAnswers) {
  struct Case {
    EditorBox box;
    const char* title;
    bool discard;
    BoxAnswer byDefault;
  };
  const Case cases[] = {
      {CloseBox(), "KAYDEDILMEMIS DEGISIKLIKLER", true, BoxAnswer::kGoOn},
      {ChangedOnDiskBox("/g/a.tsk"), "DOSYA DISARIDA DEGISTI", false, BoxAnswer::kBack},
      {KeepMisreadBox("?"), "DUZELTILMEMIS SATIRLAR", false, BoxAnswer::kBack},
      {OverwriteBox("/g/a.tsk"), "GOREVI FARKLI KAYDET", false, BoxAnswer::kGoOn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.box.title, c.title);
    EXPECT_FALSE(c.box.goOn.empty()) << c.title;
    EXPECT_FALSE(c.box.back.empty()) << c.title;
    EXPECT_EQ(c.box.discard.empty(), !c.discard) << c.title;
    EXPECT_EQ(c.box.byDefault, c.byDefault) << c.title;
  }
}

// The file named, and the file's own bytes in a message made readable.
TEST(EditorTexts, MessagesNameTheFileAndShowItsBytes) {
  EXPECT_NE(ChangedOnDiskBox("/g/a.tsk").text.find("/g/a.tsk"), std::string::npos);
  EXPECT_EQ(OverwriteBox("/g/a.tsk").text, "/g/a.tsk ZATEN VAR. UZERINE YAZILSIN MI?");
  EXPECT_EQ(NewTaskNote("/g/yeni.tsk"), "YENI GOREV: /g/yeni.tsk KAYDEDILINCE OLUSTURULACAK");
  EXPECT_EQ(UnreadRefusedBox().title, "KAYDEDILMEDI");
  EXPECT_EQ(SaveFailedBox("HATA \xDD").title, "KAYDEDILMEDI");
  EXPECT_EQ(SaveFailedBox("HATA \xDD").text.find('\xDD'), std::string::npos);
  EXPECT_NE(TitleRefusedBox("VIRGUL").text.find("YAZILAMAZ: VIRGUL."), std::string::npos);
}

// Each command its own label in the menus: a command added without one
// would be an empty, unnamed item.
TEST(EditorTexts, EveryCommandHasItsOwnLabel) {
  std::set<std::string> labels;
  for (int c = 0; c <= static_cast<int>(kLastCommand); ++c) {
    const std::string label = CommandLabel(static_cast<EditorCommand>(c));
    EXPECT_FALSE(label.empty()) << c;
    EXPECT_TRUE(labels.insert(label).second) << label;
  }
}

}  // namespace
}  // namespace tarvelonda
