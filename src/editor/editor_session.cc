#include "editor/editor_session.h"

#include <algorithm>

#include "base/error.h"
#include "base/format.h"
#include "base/path_text.h"
#include "check/findings.h"
#include "draw/display_text.h"
#include "editor/edited_task.h"
#include "editor/load_table.h"
#include "task/task_file.h"

namespace tarvelonda {

EditorSession::EditorSession(EditorShell& shell, const std::filesystem::path& path)
    : shell_(shell) {
  EditedTask opened = OpenEditedTask(path);
  path_ = std::move(opened.path);
  form_ = std::move(opened.form);
  savedBytes_ = std::move(opened.savedBytes);
  onDisk_ = opened.onDisk;
}

void EditorSession::Start() {
  // A new task is saved where its name says.
  if (!onDisk_ && !path_.empty()) shell_.ShowStatus(NewTaskNote(path_), 0);
  if (!path_.empty()) shell_.Watch(path_);
  Refresh();
  UpdateCaption();
  // The table is where the work is.
  shell_.GoTo(0, kStart);
}

void EditorSession::UpdateCaption() {
  // A text typed that does not read is unsaved too: it is in no step.
  shell_.ShowCaption(EditorCaption(path_, history_.IsClean() && onDisk_ && unread_.empty()));
}

void EditorSession::Show(std::shared_ptr<const TaskForm> form) {
  // The table is told only what differs from the form it showed.
  const std::vector<LoadItem> before = std::move(form_.task.loads);
  const auto typed = std::move(unread_);
  form_ = *form;
  kept_ = std::move(form);
  unread_.clear();
  shell_.ShowLoads(before);
  for (const auto& [cell, text] : typed) {
    if (cell.first != kFieldRow) shell_.ShowCell(cell.first, cell.second);
  }
  Refresh();
}

void EditorSession::Apply(const std::string& what, const std::function<void(TaskForm&)>& edit) {
  auto after = std::make_shared<TaskForm>(form_);
  try {
    edit(*after);
  } catch (const Error& e) {
    shell_.ShowStatus(DisplayText(e.what()), 8000);
    Refresh();
    return;
  }
  if (after->lines == form_.lines) return;
  // The form as it stands is the last step's, unless it was set otherwise.
  if (!kept_ || kept_->lines != form_.lines) kept_ = std::make_shared<const TaskForm>(form_);
  history_.Push(kept_, after, what);
  Show(std::move(after));
  UpdateCaption();
}

void EditorSession::Undo() {
  if (auto form = history_.Undo()) Show(std::move(form));
  UpdateCaption();
}

void EditorSession::Redo() {
  if (auto form = history_.Redo()) Show(std::move(form));
  UpdateCaption();
}

void EditorSession::Refresh() {
  FieldTexts texts{DisplayText(form_.task.title), FormNumber(form_.task.rangeStart),
                   FormNumber(form_.task.rangeEnd), std::to_string(form_.task.stationCount)};
  for (const auto& [cell, text] : unread_) {
    if (cell.first != kFieldRow) continue;
    (cell.second == kStartField ? texts.start
     : cell.second == kEndField ? texts.end
                                : texts.stations) = text;
  }
  shell_.ShowFields(texts);
  Mark();
  Evaluate();
}

std::string EditorSession::FileText(const std::string& typed) const {
  for (const FormLine& line : form_.lines) {
    if (!IsValidUtf8(line.text)) return Cp1254Text(typed);
  }
  return typed;
}

void EditorSession::EditCell(int row, int column, const std::string& text) {
  if (row < 0 || row >= static_cast<int>(form_.task.loads.size())) return;
  if (column < 0 || column >= kColumns || IsComputedColumn(column)) return;
  double value = 0;
  bool wasUnread = false;
  if (column != kDescription) {
    if (!ParseEditorNumber(text, value)) {
      unread_[{row, column}] = text;
      shell_.ShowCell(row, column);
      Mark();
      UpdateCaption();
      return;
    }
    wasUnread = unread_.erase({row, column}) > 0;
  }
  if (wasUnread) shell_.ShowCell(row, column);
  const int done = history_.index();
  const std::string written = column == kDescription ? FileText(text) : text;
  Apply("HUCRE", [&](TaskForm& f) { SetCell(f, {row, column}, value, written); });
  // A cell that reads again but changes nothing: its row's figures and
  // marks are shown again all the same.
  if (wasUnread && history_.index() == done) {
    Refresh();
    UpdateCaption();
  }
}

void EditorSession::EditField(FormField field, const std::string& text) {
  if (field == kTitleField) {
    if (const std::string refusal = TextRefusal(text); !refusal.empty()) {
      // Put back before the box is shown: the box takes the focus, which
      // would finish the edit once more.
      Refresh();
      shell_.Tell(TitleRefusedBox(refusal));
      return;
    }
    Apply("BASLIK", [&](TaskForm& f) { SetTitle(f, FileText(text)); });
    return;
  }
  double value = 0;
  if (!ParseFieldNumber(field, text, value)) {
    unread_[{kFieldRow, field}] = text;
    Mark();
    UpdateCaption();
    return;
  }
  const bool wasUnread = unread_.erase({kFieldRow, field}) > 0;
  const int done = history_.index();
  Apply("HESAP ARALIGI", [&](TaskForm& f) { SetCell(f, {kFieldRow, field}, value, text); });
  // A text that reads again but changes nothing leaves no unsaved change.
  if (wasUnread && history_.index() == done) UpdateCaption();
  Mark();
}

void EditorSession::Mark() {
  // From the live result, the texts that do not read and the lines the
  // reader misreads; marking is no edit.
  ShowFigures();
  shell_.ShowMarks(GatherMarks(unread_, MisreadLines(), shown_.get()));
}

void EditorSession::ShowFigures() {
  if (!unread_.empty()) {
    // The figures would be those of values the table no longer shows (its
    // rows show no length or intensity either).
    std::string why = UnreadText(unread_);
    if (!stale_ || stale_->failure != why) {
      LiveResult none;
      none.failure = std::move(why);
      stale_ = std::make_shared<const LiveResult>(std::move(none));
    }
    shell_.ShowResult(stale_, stale_->failure);
  } else if (shown_) {
    shell_.ShowResult(shown_, FiguresText(*shown_));
  }
}

const std::vector<IrregularLine>& EditorSession::MisreadLines() {
  // Looked for again only when the form changed.
  if (!kept_ || misreadIn_ != kept_) {
    misread_ = IrregularLines(form_);
    misreadIn_ = kept_;
  }
  return misread_;
}

void EditorSession::Evaluate() {
  // One calculation at a time off the interface thread; the newest form is
  // calculated next, never a queue of stale ones.
  if (evaluating_) {
    pending_ = true;
    return;
  }
  evaluating_ = true;
  pending_ = false;
  shell_.Calculate(FormBytes(form_), ++generation_);
}

void EditorSession::Calculated(std::shared_ptr<const LiveResult> live, unsigned generation) {
  evaluating_ = false;
  if (pending_) {
    Evaluate();
    return;
  }
  if (generation != generation_) return;
  shown_ = std::move(live);
  Mark();
}

void EditorSession::InsertRow(int current) {
  const int at = current + 1;
  Apply("SATIR EKLE", [&](TaskForm& f) { InsertNewLoad(f, static_cast<size_t>(at)); });
  shell_.GoTo(at, kStart);
}

void EditorSession::DeleteRows(const std::vector<int>& rows) {
  if (rows.empty()) return;
  Apply("SATIR SIL", [&](TaskForm& f) { RemoveLoads(f, rows); });
}

void EditorSession::DuplicateRows(const std::vector<int>& rows) {
  if (rows.empty()) return;
  Apply("SATIR COGALT", [&](TaskForm& f) { DuplicateLoads(f, rows); });
}

void EditorSession::MoveRow(int current, int column, int step) {
  const int to = current + step;
  const int count = static_cast<int>(form_.task.loads.size());
  if (current < 0 || current >= count || to < 0 || to >= count) return;
  Apply("SATIR TASI",
        [&](TaskForm& f) { MoveLoad(f, static_cast<size_t>(current), static_cast<size_t>(to)); });
  shell_.GoTo(to, std::max(column, 0));
}

void EditorSession::SortRows() {
  Apply("SIRALA", [](TaskForm& f) { SortLoadsByStart(f); });
}

std::string EditorSession::CopyRows(const std::vector<int>& rows) const {
  return CopiedLoads(form_.task, rows);
}

void EditorSession::PasteRows(const std::string& text, int current) {
  std::vector<LoadItem> loads;
  try {
    loads = PastedLoads(text);
    for (LoadItem& load : loads) load.description = FileText(load.description);
  } catch (const Error& e) {
    shell_.Tell(PasteFailedBox(e.what()));
    return;
  }
  const size_t at = static_cast<size_t>(current + 1);
  Apply("YAPISTIR", [&](TaskForm& f) { InsertLoads(f, at, loads); });
}

}  // namespace tarvelonda
