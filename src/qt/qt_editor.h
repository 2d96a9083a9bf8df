// The task editor (Qt): the form's values in fields and a table of loads,
// every slip marked on its cell, and the real result of the form as it
// stands, recalculated off the interface thread after every change.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "editor/editor_texts.h"
#include "editor/form_marks.h"
#include "editor/live_result.h"
#include "qt/qt_editor_table.h"
#include "task/form_edit.h"
#include "task/form_history.h"
#include "task/task_form.h"

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;

namespace tarvelonda {

class PreviewWidget;

// Shows the editor's message (a box without answers) over `parent`.
void TellBox(QWidget* parent, const EditorBox& box);

class EditorWindow : public QMainWindow {
 public:
  // Opens the task at `path`; a new task when it is empty or names no file
  // yet (saved there then). Throws Error when the file cannot be read as a
  // task.
  explicit EditorWindow(const std::filesystem::path& path);

  const TaskForm& form() const { return form_; }
  QTableView& table() { return *table_; }
  QLineEdit& titleField() { return *title_; }
  QLabel& summary() { return *summary_; }
  QListWidget& findingList() { return *findings_; }
  const FormHistory& history() const { return history_; }
  // The latest live result shown; for tests.
  const std::shared_ptr<const LiveResult>& shown() const { return shown_; }
  bool calculating() const { return evaluating_ || pending_; }
  bool Save();
  bool SaveAs();

  // Replaces the form (undo and redo come through here).
  void SetForm(const TaskForm& form);
  void SetForm(std::shared_ptr<const TaskForm> form);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWidgets();
  void BuildActions();
  void Apply(const std::string& what, const std::function<void(TaskForm&)>& edit);
  void Undo();
  void Redo();
  void Refresh();
  void CellEdited(int row, int column, const QString& text);
  void FieldEdited(QLineEdit* field);
  QLineEdit* FieldOf(int which) const;
  void Mark();
  void ShowMarks(FormMarks marks);
  // The lines the reader misreads in the form as it stands.
  const std::vector<IrregularLine>& MisreadLines();
  // The result's figures, or why none are shown.
  void ShowFigures();
  void Evaluate();
  void ShowResult(std::shared_ptr<const LiveResult> live, QImage painted, unsigned generation);
  std::vector<int> SelectedRows() const;
  int CurrentRow() const;
  void SetCurrentCell(int row, int column);
  void InsertRow();
  void DeleteRows();
  void DuplicateRows();
  void MoveRows(int step);
  void CopyRows();
  void PasteRows();
  void Run(bool withPrompts);
  void FileChangedOnDisk();
  void UpdateTitle();

  TaskForm form_;
  // The form as last set, shared with the steps of `history_`, so that an
  // edit copies the form once for its step.
  std::shared_ptr<const TaskForm> kept_;
  std::filesystem::path path_;
  std::string savedBytes_;
  bool onDisk_ = false;  // the form as it is in its file (opened or saved)
  FormHistory history_;
  // Cells whose text does not read, as typed (UTF-8); row kFieldRow for
  // the fields above the table.
  std::map<FormCell, std::string> invalid_;
  std::vector<ListedMark> listed_;  // as the findings list shows them
  std::shared_ptr<const LiveResult> shown_;
  QImage painted_;  // the preview of shown_
  // The lines the reader misreads in the form `misreadIn_`.
  std::vector<IrregularLine> misread_;
  std::shared_ptr<const TaskForm> misreadIn_;
  // Shown in the preview while a cell does not read: why there is no result.
  std::shared_ptr<const LiveResult> stale_;
  unsigned generation_ = 0;
  bool evaluating_ = false, pending_ = false, filling_ = false;

  QLineEdit *title_ = nullptr, *start_ = nullptr, *end_ = nullptr, *stations_ = nullptr;
  QTableView* table_ = nullptr;
  LoadTableModel* model_ = nullptr;
  QListWidget* findings_ = nullptr;
  QLabel* summary_ = nullptr;
  PreviewWidget* preview_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
};

}  // namespace tarvelonda
