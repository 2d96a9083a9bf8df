#include "task/form_history.h"

#include <gtest/gtest.h>

namespace tarvelonda {
namespace {

FormHistory::Snapshot Titled(const std::string& title) {
  TaskForm form = NewTaskForm();
  SetTitle(form, title);
  return std::make_shared<const TaskForm>(std::move(form));
}

TEST(FormHistory, UndoesAndRedoesWholeStepsAndKnowsTheSavedForm) {
  FormHistory history;
  const auto a = Titled("A"), b = Titled("B"), c = Titled("C"), d = Titled("D");
  EXPECT_EQ(history.Undo(), nullptr);
  EXPECT_EQ(history.Redo(), nullptr);
  EXPECT_TRUE(history.IsClean());
  history.Push(a, b, "BASLIK");
  history.Push(b, c, "SATIR SIL");
  EXPECT_FALSE(history.IsClean());
  EXPECT_EQ(history.UndoName(), "SATIR SIL");
  EXPECT_EQ(history.RedoName(), "");
  history.SetClean();
  EXPECT_EQ(history.Undo(), b);
  EXPECT_FALSE(history.IsClean());
  EXPECT_EQ(history.Undo(), a);
  EXPECT_EQ(history.RedoName(), "BASLIK");
  EXPECT_EQ(history.UndoName(), "");
  EXPECT_EQ(history.Undo(), nullptr);
  EXPECT_EQ(history.index(), 0);
  EXPECT_EQ(history.Redo(), b);
  EXPECT_EQ(history.Redo(), c);
  EXPECT_TRUE(history.IsClean());
  EXPECT_EQ(history.Redo(), nullptr);
  // A change after undoing drops the steps undone, and with them the way
  // back to the saved form.
  EXPECT_EQ(history.Undo(), b);
  history.Push(b, d, "BASLIK");
  EXPECT_EQ(history.count(), 2);
  EXPECT_EQ(history.Redo(), nullptr);
  EXPECT_FALSE(history.IsClean());
  EXPECT_EQ(history.Undo(), b);
  EXPECT_FALSE(history.IsClean());
  history.Clear();
  EXPECT_TRUE(history.IsClean());
  EXPECT_EQ(history.count(), 0);
  EXPECT_EQ(history.Undo(), nullptr);
}

TEST(FormHistory, ClosingLosesNothingOnlyAsSavedOrAsANewTaskCame) {
  FormHistory history;
  EXPECT_TRUE(NothingToLose(history, true, false));
  EXPECT_TRUE(NothingToLose(history, false, false));
  history.Push(Titled("A"), Titled("B"), "BASLIK");
  EXPECT_FALSE(NothingToLose(history, true, false));
  history.SetClean();
  EXPECT_TRUE(NothingToLose(history, true, false));
  // A new task changed and changed back is still not saved anywhere.
  history.Undo();
  history.Redo();
  EXPECT_FALSE(NothingToLose(history, false, false));
  // A text typed that does not read is the user's, though in no step.
  history.Clear();
  EXPECT_FALSE(NothingToLose(history, true, true));
}

}  // namespace
}  // namespace tarvelonda
