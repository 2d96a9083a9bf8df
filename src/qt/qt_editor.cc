#include "qt/qt_editor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/format.h"
#include "base/path_text.h"
#include "check/findings.h"
#include "draw/canvas.h"
#include "draw/display_text.h"
#include "editor/edited_task.h"
#include "editor/editor_texts.h"
#include "qt/qt_canvas.h"
#include "qt/qt_editor_preview.h"
#include "task/task_file.h"

namespace tarvelonda {

namespace {

const QColor kErrorColour(255, 200, 200), kWarningColour(255, 235, 180);

// Texts typed in the editor go to the form as UTF-8.
std::string Bytes(const QString& text) { return text.toStdString(); }

QString Number(double v) { return QString::fromStdString(FormNumber(v)); }

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The figures, or why there are none, wrapped and shown whole: a splitter
// gives its parts the height of one line of text, whatever their width.
class WrappedLabel : public QLabel {
 public:
  WrappedLabel() { setWordWrap(true); }
  void Show(const QString& text) {
    if (this->text() == text) return;
    setText(text);
    setToolTip(text);
    Fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Fit();
  }

 private:
  void Fit() {
    const int height = heightForWidth(width());
    if (height > 0 && height != minimumHeight()) setMinimumHeight(height);
  }
};

}  // namespace

void TellBox(QWidget* parent, const EditorBox& box) {
  QMessageBox::warning(parent, Utf8(box.title), Utf8(box.text));
}

EditorWindow::EditorWindow(const std::filesystem::path& path) {
  // Lines the reader splits otherwise than the form intends are marked on
  // their rows.
  EditedTask opened = OpenEditedTask(path);
  path_ = std::move(opened.path);
  form_ = std::move(opened.form);
  savedBytes_ = std::move(opened.savedBytes);
  onDisk_ = opened.onDisk;
  if (!onDisk_ && !path_.empty()) {
    // A new task, saved where the name says.
    statusBar()->showMessage(Utf8(NewTaskNote(path_)));
  }
  BuildWidgets();
  BuildActions();
  watcher_ = new QFileSystemWatcher(this);
  if (!path_.empty()) watcher_->addPath(QString::fromStdString(PathUtf8(path_)));
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { FileChangedOnDisk(); });
  Refresh();
  UpdateTitle();
  resize(1200, 720);
  // The table is where the work is: the keys go there first.
  SetCurrentCell(0, kStart);
  table_->setFocus();
}

void EditorWindow::BuildWidgets() {
  auto* central = new QWidget;
  auto* fields = new QFormLayout;
  title_ = new QLineEdit;
  start_ = new QLineEdit;
  end_ = new QLineEdit;
  stations_ = new QLineEdit;
  fields->addRow(kTitleLabel, title_);
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel(kStartLabel));
  range->addWidget(start_);
  range->addWidget(new QLabel(kEndLabel));
  range->addWidget(end_);
  range->addWidget(new QLabel(kStationsLabel));
  range->addWidget(stations_);
  fields->addRow(kRangeLabel, range);
  for (QLineEdit* f : {title_, start_, end_, stations_}) {
    connect(f, &QLineEdit::editingFinished, this, [this, f] { FieldEdited(f); });
  }
  table_ = new QTableView;
  model_ =
      new LoadTableModel(form_.task.loads, invalid_,
                         [this](int r, int c, const QString& text) { CellEdited(r, c, text); });
  model_->setParent(this);
  table_->setModel(model_);
  SizeLoadColumns(*table_);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  findings_ = new QListWidget;
  connect(findings_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const int row = item->data(Qt::UserRole).toInt();
    const int column = item->data(Qt::UserRole + 1).toInt();
    if (row >= 0) {
      SetCurrentCell(row, column);
      table_->setFocus();
    } else if (column == kTitleField) {
      title_->setFocus();
    } else {
      FieldOf(column)->setFocus();
    }
  });
  connect(findings_, &QListWidget::itemClicked, findings_, &QListWidget::itemActivated);
  summary_ = new WrappedLabel;
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  preview_ = new PreviewWidget;
  preview_->setObjectName("preview");  // found by the benchmark
  auto* right = new QSplitter(Qt::Vertical);
  right->addWidget(preview_);
  right->addWidget(summary_);
  right->addWidget(findings_);
  auto* split = new QSplitter;
  split->addWidget(table_);
  split->addWidget(right);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  split->setSizes({680, 420});
  findings_->setWordWrap(true);
  // A task can have thousands of findings, and a word-wrapped list lays
  // out every item when one changes: in batches, so that typing goes on.
  findings_->setLayoutMode(QListView::Batched);
  findings_->setBatchSize(50);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(fields);
  layout->addWidget(split, 1);
  setCentralWidget(central);
}

void EditorWindow::BuildActions() {
  auto add = [this](QMenu* menu, EditorCommand command, QList<QKeySequence> keys, auto slot) {
    auto* action = menu->addAction(QString::fromStdString(CommandLabel(command)));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu(kFileMenu);
  add(file, EditorCommand::kSave, {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { Save(); });
  // SaveAs has no standard key outside KDE and GNOME: bound here.
  add(file, EditorCommand::kSaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      [this] { SaveAs(); });
  file->addSeparator();
  add(file, EditorCommand::kSaveAndRun, {QKeySequence(Qt::Key_F5)}, [this] { Run(true); });
  add(file, EditorCommand::kSaveAndWrite, {QKeySequence(Qt::SHIFT | Qt::Key_F5)},
      [this] { Run(false); });
  file->addSeparator();
  add(file, EditorCommand::kClose, {QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); });
  QMenu* edit = menuBar()->addMenu(kEditMenu);
  add(edit, EditorCommand::kUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { Undo(); });
  add(edit, EditorCommand::kRedo,
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      [this] { Redo(); });
  edit->addSeparator();
  add(edit, EditorCommand::kCopyRows, {QKeySequence(Qt::CTRL | Qt::Key_C)}, [this] { CopyRows(); });
  add(edit, EditorCommand::kPasteRows, {QKeySequence(Qt::CTRL | Qt::Key_V)},
      [this] { PasteRows(); });
  edit->addSeparator();
  add(edit, EditorCommand::kInsertRow,
      {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_I)}, [this] { InsertRow(); });
  add(edit, EditorCommand::kDeleteRows, {QKeySequence(Qt::Key_Delete)}, [this] { DeleteRows(); });
  add(edit, EditorCommand::kDuplicateRows, {QKeySequence(Qt::CTRL | Qt::Key_D)},
      [this] { DuplicateRows(); });
  add(edit, EditorCommand::kMoveUp, {QKeySequence(Qt::ALT | Qt::Key_Up)}, [this] { MoveRows(-1); });
  add(edit, EditorCommand::kMoveDown, {QKeySequence(Qt::ALT | Qt::Key_Down)},
      [this] { MoveRows(1); });
  add(edit, EditorCommand::kSortRows, {QKeySequence(Qt::CTRL | Qt::Key_R)},
      [this] { Apply("SIRALA", [](TaskForm& f) { SortLoadsByStart(f); }); });
}

void EditorWindow::UpdateTitle() {
  // A text typed that does not read is unsaved too: it is in no step.
  setWindowTitle(QString::fromStdString(
      EditorCaption(path_, history_.IsClean() && onDisk_ && invalid_.empty())));
}

void EditorWindow::SetForm(const TaskForm& form) {
  SetForm(std::make_shared<const TaskForm>(form));
}

void EditorWindow::SetForm(std::shared_ptr<const TaskForm> form) {
  // The table is told only what differs from the form it showed.
  const std::vector<LoadItem> before = std::move(form_.task.loads);
  const auto typed = std::move(invalid_);
  form_ = *form;
  kept_ = std::move(form);
  invalid_.clear();
  model_->LoadsChanged(before);
  for (const auto& [cell, text] : typed) model_->CellChanged(cell.first, cell.second);
  Refresh();
}

void EditorWindow::Apply(const std::string& what, const std::function<void(TaskForm&)>& edit) {
  auto after = std::make_shared<TaskForm>(form_);
  try {
    edit(*after);
  } catch (const Error& e) {
    statusBar()->showMessage(ScreenText(e.what()), 8000);
    Refresh();
    return;
  }
  if (after->lines == form_.lines) return;
  // The form as it stands is the last step's, unless it was set otherwise.
  if (!kept_ || kept_->lines != form_.lines) kept_ = std::make_shared<const TaskForm>(form_);
  history_.Push(kept_, after, what);
  SetForm(std::move(after));
  UpdateTitle();
}

void EditorWindow::Undo() {
  if (auto form = history_.Undo()) SetForm(std::move(form));
  UpdateTitle();
}

void EditorWindow::Redo() {
  if (auto form = history_.Redo()) SetForm(std::move(form));
  UpdateTitle();
}

void EditorWindow::Refresh() {
  filling_ = true;
  title_->setText(ScreenText(form_.task.title));
  start_->setText(Number(form_.task.rangeStart));
  end_->setText(Number(form_.task.rangeEnd));
  stations_->setText(QString::number(form_.task.stationCount));
  for (const auto& [cell, text] : invalid_) {
    if (cell.first != kFieldRow) continue;
    (cell.second == kStartField ? start_
     : cell.second == kEndField ? end_
                                : stations_)
        ->setText(QString::fromStdString(text));
  }
  filling_ = false;
  Mark();
  Evaluate();
}

void EditorWindow::CellEdited(int row, int column, const QString& text) {
  if (row < 0 || row >= static_cast<int>(form_.task.loads.size())) return;
  double value = 0;
  bool wasInvalid = false;
  if (column != kDescription) {
    if (!ParseEditorNumber(Bytes(text), value)) {
      invalid_[{row, column}] = Bytes(text);
      model_->CellChanged(row, column);
      Mark();
      UpdateTitle();
      return;
    }
    wasInvalid = invalid_.erase({row, column}) > 0;
  }
  if (wasInvalid) model_->CellChanged(row, column);
  const int done = history_.index();
  Apply("HUCRE", [&](TaskForm& f) { SetCell(f, {row, column}, value, Bytes(text)); });
  // A cell that reads again but changes nothing: its row's figures and
  // marks are shown again all the same.
  if (wasInvalid && history_.index() == done) {
    Refresh();
    UpdateTitle();
  }
}

void EditorWindow::FieldEdited(QLineEdit* field) {
  if (filling_) return;
  const std::string text = Bytes(field->text());
  if (field == title_) {
    if (const std::string refusal = TextRefusal(text); !refusal.empty()) {
      // Put back first: the box takes the focus, which would finish the
      // edit once more.
      title_->setText(ScreenText(form_.task.title));
      TellBox(this, TitleRefusedBox(refusal));
      return;
    }
    Apply("BASLIK", [&](TaskForm& f) { SetTitle(f, text); });
    return;
  }
  const FormField which = field == start_ ? kStartField : field == end_ ? kEndField : kStationField;
  double value = 0;
  if (!ParseFieldNumber(which, text, value)) {
    invalid_[{kFieldRow, which}] = text;
    Mark();
    UpdateTitle();
    return;
  }
  invalid_.erase({kFieldRow, which});
  Apply("HESAP ARALIGI", [&](TaskForm& f) { SetCell(f, {kFieldRow, which}, value, text); });
  Mark();
}

QLineEdit* EditorWindow::FieldOf(int which) const {
  return which == kTitleField   ? title_
         : which == kStartField ? start_
         : which == kEndField   ? end_
                                : stations_;
}

void EditorWindow::Mark() {
  // From the live result, the texts that do not read and the lines the
  // reader misreads; marking is no edit. The marks are gathered first, and
  // only those that differ from the ones shown are shown anew.
  ShowFigures();
  ShowMarks(GatherMarks(invalid_, MisreadLines(), shown_.get()));
}

void EditorWindow::ShowMarks(FormMarks marks) {
  std::map<TableCell, CellMark> cells;
  for (const auto& [cell, mark] : marks.cells) {
    cells.emplace_hint(
        cells.end(), cell,
        CellMark{mark.error ? kErrorColour : kWarningColour, QString::fromStdString(mark.why)});
  }
  model_->SetMarks(std::move(cells));
  for (int which : {kTitleField, kStartField, kEndField, kStationField}) {
    const auto mark = marks.fields.find(which);
    const bool marked = mark != marks.fields.end();
    const QString sheet =
        marked ? "background: " + (mark->second.error ? kErrorColour : kWarningColour).name()
               : QString();
    const QString why = marked ? QString::fromStdString(mark->second.why) : QString();
    // A style sheet set anew restyles the field, even when it is the same.
    QLineEdit* field = FieldOf(which);
    if (field->styleSheet() != sheet) field->setStyleSheet(sheet);
    if (field->toolTip() != why) field->setToolTip(why);
  }
  // The list is laid out anew for each item that changes: only those.
  std::vector<ListedMark>& listed = marks.listed;
  const int count = static_cast<int>(listed.size());
  for (int i = 0; i < count; ++i) {
    const ListedMark& l = listed[static_cast<size_t>(i)];
    if (i < static_cast<int>(listed_.size()) && listed_[static_cast<size_t>(i)] == l) continue;
    QListWidgetItem* item = i < findings_->count() ? findings_->item(i) : new QListWidgetItem;
    item->setText(QString::fromStdString(l.why));
    item->setForeground(l.error ? QColor(160, 0, 0) : QColor(130, 80, 0));
    item->setData(Qt::UserRole, l.cell.first);
    item->setData(Qt::UserRole + 1, l.cell.second);
    if (!item->listWidget()) findings_->addItem(item);
  }
  while (findings_->count() > count) delete findings_->takeItem(count);
  listed_ = std::move(listed);
}

void EditorWindow::Evaluate() {
  // One calculation at a time off the interface thread; the newest form
  // is calculated next, never a queue of stale ones.
  if (evaluating_) {
    pending_ = true;
    return;
  }
  evaluating_ = true;
  pending_ = false;
  const unsigned generation = ++generation_;
  std::string bytes = FormBytes(form_);
  const PreviewFrame frame = preview_->Frame();
  // The worker touches nothing of the window: its result goes back through
  // the application object, and only there is the window looked for. It
  // paints the preview too, so that the window only shows it.
  QPointer<EditorWindow> self(this);
  QThreadPool::globalInstance()->start([self, bytes = std::move(bytes), frame, generation] {
    PaintedResult result = EvaluateAndPaint(bytes, frame);
    QMetaObject::invokeMethod(
        qApp,
        [self, result = std::move(result), generation]() mutable {
          if (self) self->ShowResult(std::move(result.live), std::move(result.painted), generation);
        },
        Qt::QueuedConnection);
  });
}

void EditorWindow::ShowResult(std::shared_ptr<const LiveResult> result, QImage painted,
                              unsigned generation) {
  evaluating_ = false;
  if (pending_) {
    Evaluate();
    return;
  }
  if (generation != generation_) return;
  shown_ = std::move(result);
  painted_ = std::move(painted);
  Mark();
}

void EditorWindow::ShowFigures() {
  QString text;
  if (!invalid_.empty()) {
    // The figures would be those of values the table no longer shows (its
    // rows show no length or intensity either).
    std::string why = UnreadText(invalid_);
    if (!stale_ || stale_->failure != why) {
      LiveResult none;
      none.failure = std::move(why);
      stale_ = std::make_shared<const LiveResult>(std::move(none));
    }
    preview_->Show(stale_, {});
    text = QString::fromStdString(stale_->failure);
  } else if (shown_) {
    preview_->Show(shown_, painted_);
    text = QString::fromStdString(FiguresText(*shown_));
  } else {
    return;
  }
  static_cast<WrappedLabel*>(summary_)->Show(text);
}

const std::vector<IrregularLine>& EditorWindow::MisreadLines() {
  // Looked for again only when the form changed.
  if (!kept_ || misreadIn_ != kept_) {
    misread_ = IrregularLines(form_);
    misreadIn_ = kept_;
  }
  return misread_;
}

std::vector<int> EditorWindow::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
    rows.push_back(index.row());
  }
  if (rows.empty() && CurrentRow() >= 0) rows.push_back(CurrentRow());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

int EditorWindow::CurrentRow() const { return table_->currentIndex().row(); }

void EditorWindow::SetCurrentCell(int row, int column) {
  table_->setCurrentIndex(model_->index(row, column));
}

void EditorWindow::InsertRow() {
  const int at = CurrentRow() + 1;
  Apply("SATIR EKLE", [&](TaskForm& f) { InsertNewLoad(f, static_cast<size_t>(at)); });
  SetCurrentCell(at, kStart);
}

void EditorWindow::DeleteRows() {
  if (!table_->hasFocus()) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  Apply("SATIR SIL", [&](TaskForm& f) { RemoveLoads(f, rows); });
}

void EditorWindow::DuplicateRows() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  Apply("SATIR COGALT", [&](TaskForm& f) { DuplicateLoads(f, rows); });
}

void EditorWindow::MoveRows(int step) {
  const int row = CurrentRow();
  const int to = row + step;
  if (row < 0 || to < 0 || to >= model_->rowCount()) return;
  Apply("SATIR TASI",
        [&](TaskForm& f) { MoveLoad(f, static_cast<size_t>(row), static_cast<size_t>(to)); });
  SetCurrentCell(to, std::max(table_->currentIndex().column(), 0));
}

void EditorWindow::CopyRows() {
  if (!table_->hasFocus()) {
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) field->copy();
    return;
  }
  QApplication::clipboard()->setText(
      QString::fromStdString(CopiedLoads(form_.task, SelectedRows())));
}

void EditorWindow::PasteRows() {
  if (!table_->hasFocus()) {
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) field->paste();
    return;
  }
  std::vector<LoadItem> loads;
  try {
    loads = PastedLoads(Bytes(QApplication::clipboard()->text()));
  } catch (const Error& e) {
    TellBox(this, PasteFailedBox(e.what()));
    return;
  }
  const size_t at = static_cast<size_t>(CurrentRow() + 1);
  Apply("YAPISTIR", [&](TaskForm& f) { InsertLoads(f, at, loads); });
}

}  // namespace tarvelonda
