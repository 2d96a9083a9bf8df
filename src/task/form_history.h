// The editor's undo and redo: every change of the form a step, undone and
// redone whole. A step holds the forms before and after it, shared with
// the steps next to it, so that a change costs one copy of the form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "task/task_form.h"

namespace tarvelonda {

class FormHistory {
 public:
  using Snapshot = std::shared_ptr<const TaskForm>;

  // A change from `before` to `after`, named `what` for a menu; the steps
  // undone before it are gone.
  void Push(Snapshot before, Snapshot after, std::string what);
  // The form one step back or forward, or null when there is none.
  Snapshot Undo();
  Snapshot Redo();

  // The name of the step Undo would undo, and of the one Redo would redo;
  // empty when there is none.
  std::string UndoName() const;
  std::string RedoName() const;

  int index() const { return index_; }  // steps done
  int count() const { return static_cast<int>(steps_.size()); }
  // The form as it stands now is the one saved.
  void SetClean() { clean_ = index_; }
  bool IsClean() const { return clean_ == index_; }
  // No step is the form saved any more (another program wrote the file).
  void SetDirty() { clean_ = -1; }
  // No steps, and the form as it stands is the saved one.
  void Clear();

 private:
  struct Step {
    Snapshot before, after;
    std::string what;
  };
  std::vector<Step> steps_;
  int index_ = 0;
  int clean_ = 0;  // the index of the saved form; -1 when no step leads there
};

// Whether closing the editor loses nothing: no change since the file was
// opened or saved (`onDisk`), or a new task left as it came, and no text
// typed that does not read (`unread`): it is in no step, yet the user's.
bool NothingToLose(const FormHistory& history, bool onDisk, bool unread);

}  // namespace tarvelonda
