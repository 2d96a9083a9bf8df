// The task editor's window behaviour, free of any toolkit: the form being
// edited, its undo history, the texts typed that do not read, the live
// result and its marks, saving, running, the file changing on disk and the
// close question. A toolkit (Qt, Win32) lends it an EditorShell that shows
// what the session says and asks the user what the session asks; the
// shell only turns the user's keys and clicks into calls of the session.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_texts.h"
#include "editor/form_marks.h"
#include "editor/live_result.h"
#include "task/form_edit.h"
#include "task/form_history.h"
#include "task/task_form.h"

namespace tarvelonda {

// The texts of the fields above the load table as shown (UTF-8): the form's
// values, or the text typed where it does not read.
struct FieldTexts {
  std::string title, start, end, stations;
  bool operator==(const FieldTexts&) const = default;
};

// What a toolkit does for the editor's window. Texts are UTF-8.
class EditorShell {
 public:
  virtual ~EditorShell() = default;
  // The table's loads are no longer `before` (the session's loads() are
  // the new ones): the shell shows the rows that came, went or changed.
  virtual void ShowLoads(const std::vector<LoadItem>& before) = 0;
  // The text of one cell changed (a typed text came or went), and with it
  // maybe its row's length and intensity.
  virtual void ShowCell(int row, int column) = 0;
  // The fields above the table, as they are to be shown now.
  virtual void ShowFields(const FieldTexts& texts) = 0;
  // The slips on the cells and fields, and the findings list.
  virtual void ShowMarks(const FormMarks& marks) = 0;
  // The preview of `live` (a result, or only why there is none) and the
  // figures under it.
  virtual void ShowResult(const std::shared_ptr<const LiveResult>& live,
                          const std::string& figures) = 0;
  virtual void ShowCaption(const std::string& caption) = 0;
  // A note in the status line, for `milliseconds` (0: until the next).
  virtual void ShowStatus(const std::string& text, int milliseconds) = 0;
  // Makes the table's cell (row, column) the current one.
  virtual void GoTo(int row, int column) = 0;

  // A message, and a question (`warning`: shown as a warning, else as a
  // question); closing the box answers kBack.
  virtual void Tell(const EditorBox& box) = 0;
  virtual BoxAnswer Ask(const EditorBox& box, bool warning) = 0;
  // The system's save dialog for a task file, proposing `proposed`; the
  // path chosen, or empty when cancelled. The dialog itself asks before
  // replacing the file chosen.
  virtual std::filesystem::path ChooseSaveName(const std::filesystem::path& proposed) = 0;

  // Reports changes of the file at `path` to the session's CheckDisk()
  // from now on, or no more.
  virtual void Watch(const std::filesystem::path& path) = 0;
  virtual void Unwatch(const std::filesystem::path& path) = 0;

  // Evaluates `bytes` off the interface thread (EvaluateForm with the
  // centre check, and whatever the shell paints of it), then gives the
  // result to the session's Calculated() on the interface thread.
  virtual void Calculate(std::string bytes, unsigned generation) = 0;
  // Runs the program on the task with its windows and prompts, the editor
  // hidden meanwhile; returns the run's exit status when it ends.
  virtual int RunWithWindows(const std::filesystem::path& task) = 0;
};

class EditorSession {
 public:
  // Opens the task at `path` (a new task when it is empty or names no file
  // yet, saved there then). Throws Error when the file cannot be read as a
  // task. Nothing is shown before Start().
  EditorSession(EditorShell& shell, const std::filesystem::path& path);
  // Shows the form, starts its calculation and watches its file.
  void Start();

  const TaskForm& form() const { return form_; }
  // The loads shown, and the texts typed that do not read, by cell (row
  // kFieldRow for the fields); both stay the same objects for the
  // session's life, so that a table can keep references to them.
  const std::vector<LoadItem>& loads() const { return form_.task.loads; }
  const std::map<FormCell, std::string>& unread() const { return unread_; }
  const FormHistory& history() const { return history_; }
  const std::filesystem::path& path() const { return path_; }
  // The latest live result shown; for tests.
  const std::shared_ptr<const LiveResult>& shown() const { return shown_; }
  bool calculating() const { return evaluating_ || pending_; }

  // The user's edits. A cell's text (row, column of the table) and a
  // field's; a text that does not read is kept as typed and marked.
  void EditCell(int row, int column, const std::string& text);
  void EditField(FormField field, const std::string& text);
  void Undo();
  void Redo();
  // Row edits; `current` is the table's current row (-1 for none), `rows`
  // the selected rows, ascending and distinct.
  void InsertRow(int current);
  void DeleteRows(const std::vector<int>& rows);
  void DuplicateRows(const std::vector<int>& rows);
  void MoveRow(int current, int column, int step);
  void SortRows();
  // The rows as the clipboard takes them, and rows pasted after `current`.
  std::string CopyRows(const std::vector<int>& rows) const;
  void PasteRows(const std::string& text, int current);

  // Ctrl+S, Ctrl+Shift+S: true when the file was written.
  bool Save();
  bool SaveAs();
  // F5 (with the windows) and Shift+F5 (the result file only): saved first.
  void Run(bool withWindows);
  // The watched file may have changed.
  void CheckDisk();
  // Whether the window may close: nothing to lose, or the user answered
  // the close question (saving when asked to).
  bool MayClose();
  // The shell's calculation of `generation` is done.
  void Calculated(std::shared_ptr<const LiveResult> live, unsigned generation);

 private:
  // A text typed as the file writes it: in code page 1254 when the file
  // holds 8-bit text already, so that no file mixes two encodings; else
  // UTF-8 as typed.
  std::string FileText(const std::string& typed) const;
  void Apply(const std::string& what, const std::function<void(TaskForm&)>& edit);
  void Show(std::shared_ptr<const TaskForm> form);
  void Refresh();
  void Mark();
  void ShowFigures();
  void UpdateCaption();
  void Evaluate();
  const std::vector<IrregularLine>& MisreadLines();

  EditorShell& shell_;
  TaskForm form_;
  // The form as last set, shared with the steps of `history_`, so that an
  // edit copies the form once for its step.
  std::shared_ptr<const TaskForm> kept_;
  std::filesystem::path path_;
  std::string savedBytes_;
  bool onDisk_ = false;  // the form as it is in its file (opened or saved)
  FormHistory history_;
  std::map<FormCell, std::string> unread_;
  std::shared_ptr<const LiveResult> shown_;
  // The lines the reader misreads in the form `misreadIn_`.
  std::vector<IrregularLine> misread_;
  std::shared_ptr<const TaskForm> misreadIn_;
  // Shown in the preview while a text does not read: why there is no result.
  std::shared_ptr<const LiveResult> stale_;
  unsigned generation_ = 0;
  bool evaluating_ = false, pending_ = false;
};

}  // namespace tarvelonda
