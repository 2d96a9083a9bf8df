// The editor's file: saving it (under another name too), running the
// program on it, another program changing it, and closing the window.
#include <sstream>

#include "base/error.h"
#include "base/path_text.h"
#include "check/findings.h"
#include "draw/display_text.h"
#include "editor/edited_task.h"
#include "editor/editor_session.h"
#include "run/batch.h"
#include "task/task_file.h"
#include "task/task_paths.h"

namespace tarvelonda {

bool EditorSession::Save() {
  const std::vector<IrregularLine> misread =
      path_.empty() || !unread_.empty() ? std::vector<IrregularLine>{} : IrregularLines(form_);
  switch (NextSaveStep(!path_.empty(), !unread_.empty(), !misread.empty())) {
    case SaveStep::kChooseName:
      return SaveAs();
    case SaveStep::kRefuseUnread:
      shell_.Tell(UnreadRefusedBox());
      return false;
    case SaveStep::kAskMisread:
      if (shell_.Ask(KeepMisreadBox(KeepMisreadQuestion(misread)), true) != BoxAnswer::kGoOn) {
        return false;
      }
      break;
    case SaveStep::kWrite:
      break;
  }
  // Our own write is no change by another program.
  shell_.Unwatch(path_);
  try {
    SaveTaskForm(form_, path_);
  } catch (const Error& e) {
    shell_.Watch(path_);
    shell_.Tell(SaveFailedBox(e.what()));
    return false;
  }
  savedBytes_ = FormBytes(form_);
  onDisk_ = true;
  shell_.Watch(path_);
  history_.SetClean();
  UpdateCaption();
  shell_.ShowStatus(SavedNote(path_), 5000);
  return true;
}

bool EditorSession::SaveAs() {
  const std::filesystem::path proposed =
      path_.empty() ? std::filesystem::path(kNewTaskFileName) : path_;
  const std::filesystem::path chosen = shell_.ChooseSaveName(proposed);
  if (chosen.empty()) return false;
  std::filesystem::path path;
  try {
    path = SaveAsPath(chosen);
  } catch (const Error& e) {
    shell_.Tell(SaveFailedBox(e.what()));
    return false;
  }
  // The dialog asked about the name chosen, not the one with .tsk added.
  std::error_code ec;
  if (path != chosen && std::filesystem::exists(path, ec) &&
      shell_.Ask(OverwriteBox(path), false) != BoxAnswer::kGoOn) {
    return false;
  }
  const std::filesystem::path previous = path_;
  if (!path_.empty()) shell_.Unwatch(path_);
  path_ = path;
  if (Save()) return true;
  // Not saved: the editor goes on with the file it had.
  shell_.Unwatch(path_);
  path_ = previous;
  if (!path_.empty()) shell_.Watch(path_);
  UpdateCaption();
  return false;
}

void EditorSession::Run(bool withWindows) {
  if (!Save()) return;
  if (withWindows) {
    // The run told its fault in its own box; the status line keeps how it
    // ended, a window closed half way included.
    shell_.ShowStatus(RunEndedNote(shell_.RunWithWindows(path_), PathsFor(path_).result), 0);
    return;
  }
  std::ostringstream out, err;
  RunBatch({path_}, out, err);
  const std::string line = err.str().empty() ? out.str() : err.str();
  shell_.ShowStatus(DisplayText(line.substr(0, line.find('\n'))), 15000);
}

void EditorSession::CheckDisk() {
  if (path_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) {
    if (!onDisk_) return;
    // Told once: the form is now in no file, and closing asks.
    onDisk_ = false;
    savedBytes_.clear();
    history_.SetDirty();
    UpdateCaption();
    shell_.Tell(GoneFromDiskBox(path_));
    return;
  }
  const std::optional<std::string> bytes = ChangedOnDisk(path_, savedBytes_);
  if (!bytes) return;
  // Asked once for this change, whatever the answer.
  savedBytes_ = *bytes;
  const bool unsaved = !history_.IsClean() || !unread_.empty();
  if (shell_.Ask(ChangedOnDiskBox(path_, unsaved), true) == BoxAnswer::kGoOn) {
    try {
      TaskForm read = OpenTaskForm(*bytes, PathUtf8(path_));
      // A step of its own, so that undo brings back what the editor held;
      // texts typed that did not read go.
      Apply("DISKTEN YUKLE", [&](TaskForm& f) { f = std::move(read); });
      if (!unread_.empty()) Show(std::make_shared<const TaskForm>(form_));
      history_.SetClean();
      onDisk_ = true;
    } catch (const Error& e) {
      shell_.Tell(LoadFailedBox(e.what()));
      history_.SetDirty();
    }
  } else if (FormBytes(form_) != savedBytes_) {
    // The form kept is no longer what the file holds: closing asks.
    history_.SetDirty();
  }
  UpdateCaption();
  // Some programs write a new file in the old one's place: watched anew.
  shell_.Watch(path_);
}

bool EditorSession::MayClose() {
  // Nothing to lose: no change since the file was opened or saved, or a
  // new task left as it came.
  if (NothingToLose(history_, onDisk_, !unread_.empty())) return true;
  const BoxAnswer answer = shell_.Ask(CloseBox(), false);
  return (answer == BoxAnswer::kGoOn && Save()) || answer == BoxAnswer::kDiscard;
}

}  // namespace tarvelonda
