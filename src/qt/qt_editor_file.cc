// What the editor asks of its user and of the system: boxes, the save
// dialog, watching the file, the run with the windows, and closing.
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QPushButton>
#include <map>

#include "base/path_text.h"
#include "editor/editor_texts.h"
#include "qt/qt_editor.h"
#include "qt/qt_screens.h"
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

void EditorWindow::Tell(const EditorBox& box) { TellBox(this, box); }

BoxAnswer EditorWindow::Ask(const EditorBox& box, bool warning) {
  return ::tarvelonda::Ask(this, box, warning ? QMessageBox::Warning : QMessageBox::Question);
}

std::filesystem::path EditorWindow::ChooseSaveName(const std::filesystem::path& proposed) {
  // A bare name is proposed in the home folder.
  const QString start = proposed.has_parent_path()
                            ? Utf8(PathUtf8(proposed))
                            : QDir::homePath() + "/" + Utf8(PathUtf8(proposed));
  const QString chosen = QFileDialog::getSaveFileName(
      this, kSaveAsTitle, start,
      QString(kTaskFilesName) + " (*.TSK *.tsk);;" + kAllFilesName + " (*)");
  if (chosen.isEmpty()) return {};
  return PathFromUtf8(Bytes(chosen));
}

void EditorWindow::Watch(const std::filesystem::path& path) {
  watcher_->addPath(Utf8(PathUtf8(path)));
}

void EditorWindow::Unwatch(const std::filesystem::path& path) {
  if (!path.empty()) watcher_->removePath(Utf8(PathUtf8(path)));
}

int EditorWindow::RunWithWindows(const std::filesystem::path& task) {
  hide();
  int status = 0;
  {
    QtScreens screens;
    status = RunProgram(screens, task);
  }
  show();
  return status;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  if (session_->MayClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tarvelonda
