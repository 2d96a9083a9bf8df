// The task editor (Qt): the form's values in fields and a table of loads,
// every slip marked on its cell, and the real result of the form as it
// stands, recalculated off the interface thread after every change. What
// the editor does is its session's; this window shows it and passes the
// user's keys on.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <vector>

#include "editor/editor_session.h"
#include "qt/qt_editor_table.h"

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;

namespace tarvelonda {

class PreviewWidget;

// Shows the editor's message (a box without answers) over `parent`.
void TellBox(QWidget* parent, const EditorBox& box);

class EditorWindow : public QMainWindow, private EditorShell {
 public:
  // Opens the task at `path`; a new task when it is empty or names no file
  // yet (saved there then). Throws Error when the file cannot be read as a
  // task.
  explicit EditorWindow(const std::filesystem::path& path);
  ~EditorWindow() override;

  const TaskForm& form() const { return session_->form(); }
  QTableView& table() { return *table_; }
  QLineEdit& titleField() { return *title_; }
  QLabel& summary() { return *summary_; }
  QListWidget& findingList() { return *findings_; }
  const FormHistory& history() const { return session_->history(); }
  // The latest live result shown; for tests.
  const std::shared_ptr<const LiveResult>& shown() const { return session_->shown(); }
  bool calculating() const { return session_->calculating(); }
  bool Save() { return session_->Save(); }
  bool SaveAs() { return session_->SaveAs(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // What the session shows and asks (qt_editor.cc, qt_editor_file.cc).
  void ShowLoads(const std::vector<LoadItem>& before) override;
  void ShowCell(int row, int column) override;
  void ShowFields(const FieldTexts& texts) override;
  void ShowMarks(const FormMarks& marks) override;
  void ShowResult(const std::shared_ptr<const LiveResult>& live,
                  const std::string& figures) override;
  void ShowCaption(const std::string& caption) override;
  void ShowStatus(const std::string& text, int milliseconds) override;
  void GoTo(int row, int column) override;
  void Tell(const EditorBox& box) override;
  BoxAnswer Ask(const EditorBox& box, bool warning) override;
  std::filesystem::path ChooseSaveName(const std::filesystem::path& proposed) override;
  void Watch(const std::filesystem::path& path) override;
  void Unwatch(const std::filesystem::path& path) override;
  void Calculate(std::string bytes, unsigned generation) override;
  int RunWithWindows(const std::filesystem::path& task) override;

  void BuildWidgets();
  void BuildActions();
  void FieldEdited(QLineEdit* field);
  QLineEdit* FieldOf(int which) const;
  std::vector<int> SelectedRows() const;
  int CurrentRow() const;
  void CopyRows();
  void PasteRows();

  std::unique_ptr<EditorSession> session_;
  std::vector<ListedMark> listed_;  // as the findings list shows them
  // The preview painted with the latest result, and that result.
  QImage painted_;
  std::shared_ptr<const LiveResult> paintedFor_;
  bool filling_ = false;  // the fields are being set, not edited

  QLineEdit *title_ = nullptr, *start_ = nullptr, *end_ = nullptr, *stations_ = nullptr;
  QTableView* table_ = nullptr;
  LoadTableModel* model_ = nullptr;
  QListWidget* findings_ = nullptr;
  QLabel* summary_ = nullptr;
  PreviewWidget* preview_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
};

}  // namespace tarvelonda
