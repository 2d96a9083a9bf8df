/*
 * Undo and redo as a list of steps with a cursor: index_ counts the steps done, Undo returns the
 * before form of the step behind the cursor and Redo the after form of the step ahead. clean_
 * holds the cursor position that matches the saved file.
 */
#include "task/form_history.h"

namespace tarvelonda {

void FormHistory::Push(Snapshot before, Snapshot after, std::string what) {
  // Drops every undone step, so Redo finds nothing after a new push.
  steps_.resize(static_cast<size_t>(index_));
  // The saved form was among the steps undone: no step leads back to it.
  if (clean_ > index_) clean_ = -1;
  steps_.push_back({std::move(before), std::move(after), std::move(what)});
  ++index_;
}

FormHistory::Snapshot FormHistory::Undo() {
  if (index_ == 0) return nullptr;
  return steps_[static_cast<size_t>(--index_)].before;
}

FormHistory::Snapshot FormHistory::Redo() {
  if (index_ == count()) return nullptr;
  return steps_[static_cast<size_t>(index_++)].after;
}

std::string FormHistory::UndoName() const {
  return index_ > 0 ? steps_[static_cast<size_t>(index_ - 1)].what : "";
}

std::string FormHistory::RedoName() const {
  return index_ < count() ? steps_[static_cast<size_t>(index_)].what : "";
}

void FormHistory::Clear() {
  steps_.clear();
  index_ = 0;
  clean_ = 0;
}

// A new task that was changed and then undone is clean but unsaved, so it counts as a loss unless
// it is on disk.
bool NothingToLose(const FormHistory& history, bool onDisk, bool unread) {
  return !unread && history.IsClean() && (onDisk || history.count() == 0);
}

}  // namespace tarvelonda
