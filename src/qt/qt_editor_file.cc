// The editor's file: saving it (under another name too), running the
// program on it, another program changing it, and closing the window.
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <map>
#include <sstream>

#include "base/error.h"
#include "base/path_text.h"
#include "check/findings.h"
#include "editor/edited_task.h"
#include "editor/editor_texts.h"
#include "qt/qt_editor.h"
#include "qt/qt_screens.h"
#include "run/batch.h"
#include "run/run.h"

namespace tarvelonda {

namespace {

// Names typed in the dialog go to the path as UTF-8.
std::string Bytes(const QString& text) { return text.toStdString(); }

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The box's question, answered; closing the box answers kBack.
BoxAnswer Ask(QWidget* parent, const EditorBox& asked, QMessageBox::Icon icon) {
  QMessageBox box(icon, Utf8(asked.title), Utf8(asked.text), QMessageBox::NoButton, parent);
  std::map<QAbstractButton*, BoxAnswer> answers;
  QPushButton* byDefault = nullptr;
  auto add = [&](const std::string& label, QMessageBox::ButtonRole role, BoxAnswer answer) {
    if (label.empty()) return;
    QPushButton* button = box.addButton(Utf8(label), role);
    answers[button] = answer;
    if (answer == asked.byDefault) byDefault = button;
    if (answer == BoxAnswer::kBack) box.setEscapeButton(button);
  };
  add(asked.goOn, QMessageBox::AcceptRole, BoxAnswer::kGoOn);
  add(asked.discard, QMessageBox::DestructiveRole, BoxAnswer::kDiscard);
  add(asked.back, QMessageBox::RejectRole, BoxAnswer::kBack);
  if (byDefault) box.setDefaultButton(byDefault);
  box.exec();
  const auto answer = answers.find(box.clickedButton());
  return answer == answers.end() ? BoxAnswer::kBack : answer->second;
}

}  // namespace

bool EditorWindow::Save() {
  const std::vector<IrregularLine> misread =
      path_.empty() || !invalid_.empty() ? std::vector<IrregularLine>{} : IrregularLines(form_);
  switch (NextSaveStep(!path_.empty(), !invalid_.empty(), !misread.empty())) {
    case SaveStep::kChooseName:
      return SaveAs();
    case SaveStep::kRefuseUnread:
      TellBox(this, UnreadRefusedBox());
      return false;
    case SaveStep::kAskMisread:
      if (Ask(this, KeepMisreadBox(KeepMisreadQuestion(misread)), QMessageBox::Warning) !=
          BoxAnswer::kGoOn) {
        return false;
      }
      break;
    case SaveStep::kWrite:
      break;
  }
  try {
    watcher_->removePath(QString::fromStdString(PathUtf8(path_)));
    SaveTaskForm(form_, path_);
  } catch (const Error& e) {
    TellBox(this, SaveFailedBox(e.what()));
    watcher_->addPath(QString::fromStdString(PathUtf8(path_)));
    return false;
  }
  savedBytes_ = FormBytes(form_);
  onDisk_ = true;
  watcher_->addPath(QString::fromStdString(PathUtf8(path_)));
  history_.SetClean();
  UpdateTitle();
  statusBar()->showMessage(Utf8(SavedNote(path_)), 5000);
  return true;
}

bool EditorWindow::SaveAs() {
  const QString start = path_.empty() ? QDir::homePath() + "/" + kNewTaskFileName
                                      : QString::fromStdString(PathUtf8(path_));
  const QString chosen = QFileDialog::getSaveFileName(
      this, kSaveAsTitle, start,
      QString(kTaskFilesName) + " (*.TSK *.tsk);;" + kAllFilesName + " (*)");
  if (chosen.isEmpty()) return false;
  std::filesystem::path path;
  try {
    path = SaveAsPath(PathFromUtf8(Bytes(chosen)));
  } catch (const Error& e) {
    TellBox(this, SaveFailedBox(e.what()));
    return false;
  }
  // The dialog asked about the name typed, not the one with .tsk added.
  std::error_code ec;
  if (path != PathFromUtf8(Bytes(chosen)) && std::filesystem::exists(path, ec) &&
      Ask(this, OverwriteBox(path), QMessageBox::Question) != BoxAnswer::kGoOn) {
    return false;
  }
  const std::filesystem::path previous = path_;
  if (!path_.empty()) watcher_->removePath(QString::fromStdString(PathUtf8(path_)));
  path_ = path;
  if (Save()) return true;
  // Not saved: the editor goes on with the file it had.
  watcher_->removePath(QString::fromStdString(PathUtf8(path_)));
  path_ = previous;
  if (!path_.empty()) watcher_->addPath(QString::fromStdString(PathUtf8(path_)));
  return false;
}

void EditorWindow::Run(bool withPrompts) {
  if (!Save()) return;
  if (withPrompts) {
    hide();
    {
      QtScreens screens;
      RunProgram(screens, path_);
    }
    show();
    return;
  }
  std::ostringstream out, err;
  RunBatch({path_}, out, err);
  const std::string line = err.str().empty() ? out.str() : err.str();
  statusBar()->showMessage(ScreenText(line.substr(0, line.find('\n'))), 15000);
}

void EditorWindow::FileChangedOnDisk() {
  const std::optional<std::string> bytes = ChangedOnDisk(path_, savedBytes_);
  if (!bytes) return;
  if (Ask(this, ChangedOnDiskBox(path_), QMessageBox::Warning) == BoxAnswer::kGoOn) {
    try {
      savedBytes_ = *bytes;
      SetForm(OpenTaskForm(savedBytes_, PathUtf8(path_)));
      history_.Clear();
      UpdateTitle();
    } catch (const Error& e) {
      TellBox(this, LoadFailedBox(e.what()));
    }
  }
  watcher_->addPath(QString::fromStdString(PathUtf8(path_)));
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // Nothing to lose: no change since the file was opened or saved, or a
  // new task left as it came.
  if (NothingToLose(history_, onDisk_, !invalid_.empty())) {
    event->accept();
    return;
  }
  const BoxAnswer answer = Ask(this, CloseBox(), QMessageBox::Question);
  if ((answer == BoxAnswer::kGoOn && Save()) || answer == BoxAnswer::kDiscard) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tarvelonda
