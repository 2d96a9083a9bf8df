/*
 * Builds the Qt window of the task editor: four form fields, the load table, and a right-hand
 * splitter holding the preview, the figures and the findings list. It forwards keys, menu commands
 * and edits to the EditorSession. The session calls back through the EditorShell overrides here
 * (ShowLoads, ShowMarks, ShowResult and the rest) to update those widgets. Evaluation and painting
 * run on the global thread pool, and the result comes back queued onto the application thread,
 * guarded by a QPointer. The filling_ flag keeps field texts set by the session from being sent
 * back to it as edits.
 */
#include "qt/qt_editor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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
#include "draw/canvas.h"
#include "draw/display_text.h"
#include "editor/editor_texts.h"
#include "editor/load_table.h"
#include "qt/qt_canvas.h"
#include "qt/qt_editor_preview.h"
#include "task/task_file.h"

namespace tarvelonda {

namespace {

// Backgrounds for error and warning marks, used both for table cells and for the style sheets of
// the form fields.
const QColor kErrorColour(255, 200, 200), kWarningColour(255, 235, 180);

// Texts typed in the editor go to the form as UTF-8.
std::string Bytes(const QString& text) { return text.toStdString(); }

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The figures, or why there are none, wrapped and shown whole: a splitter
// gives its parts the height of one line of text, whatever their width.
class WrappedLabel : public QLabel {
 public:
  WrappedLabel() { setWordWrap(true); }
  // An unchanged text returns early, so a recalculation with the same figures does not reset the
  // text and tooltip or refit the label.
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
  // Sets the minimum height to the wrapped text's height at the current width, so the splitter
  // cannot squeeze the label below it; a non-positive height is ignored.
  void Fit() {
    const int height = heightForWidth(width());
    if (height > 0 && height != minimumHeight()) setMinimumHeight(height);
  }
};

// The table's keys that the editor decides for every shell: Home and End
// to the cells that can be typed in (JumpedCell), and a word in the status
// line when a key would type into a computed column.
class TableKeys : public QObject {
 public:
  TableKeys(QTableView* table, QStatusBar* status)
      : QObject(table), table_(table), status_(status) {}

 protected:
  // Returning true swallows the key; returning false lets the table handle it as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex at = table_->currentIndex();
    const bool control = key->modifiers() & Qt::ControlModifier;
    // Shift+Home and Shift+End are not taken here, so they keep the table's own selection
    // behaviour.
    if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
        !(key->modifiers() & Qt::ShiftModifier)) {
      const TableJump jump = key->key() == Qt::Key_Home
                                 ? (control ? TableJump::kTableStart : TableJump::kRowStart)
                                 : (control ? TableJump::kTableEnd : TableJump::kRowEnd);
      // JumpedCell is given the current cell and the row count; a negative row moves nothing, but
      // the key is still consumed.
      const auto [row, column] =
          JumpedCell(jump, {at.row(), at.column()}, table_->model()->rowCount());
      // The cell alone, as a spreadsheet does (the selection would
      // otherwise follow the held Ctrl key and grow).
      if (row >= 0) {
        table_->selectionModel()->setCurrentIndex(table_->model()->index(row, column),
                                                  QItemSelectionModel::ClearAndSelect);
      }
      return true;
    }
    // Printable text without Ctrl counts as typing, so Ctrl shortcuts pass on even over a computed
    // column.
    const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() && !control;
    // Typing, F2 or Return would open an editor in a computed column; they are swallowed instead
    // and the note stays for 5 seconds.
    if (at.isValid() && IsComputedColumn(at.column()) &&
        (typing || key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return)) {
      status_->showMessage(kComputedColumnNote, 5000);
      return true;
    }
    return false;
  }

 private:
  QTableView* table_;
  QStatusBar* status_;
};

}  // namespace

void TellBox(QWidget* parent, const EditorBox& box) {
  QMessageBox::warning(parent, Utf8(box.title), Utf8(box.text));
}

// The session receives this window as its shell before any widget exists, which is why session_ is
// declared before the widget pointers.
EditorWindow::EditorWindow(const std::filesystem::path& path)
    : session_(std::make_unique<EditorSession>(static_cast<EditorShell&>(*this), path)) {
  BuildWidgets();
  BuildActions();
  watcher_ = new QFileSystemWatcher(this);
  // A change to a watched file on disk is handed to the session to check.
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { session_->CheckDisk(); });
  resize(1200, 720);
  // Start runs only after the widgets, actions and watcher are built, so the shell calls it may
  // reach find them in place.
  session_->Start();
  table_->setFocus();
}

EditorWindow::~EditorWindow() = default;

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
    // Each field reports through FieldEdited with its own pointer, which selects the form field to
    // edit.
    connect(f, &QLineEdit::editingFinished, this, [this, f] { FieldEdited(f); });
  }
  table_ = new QTableView;
  // The model reads the session's loads and unread state; a typed cell goes back to the session as
  // UTF-8. Parenting the model to the window gives it an owner.
  model_ = new LoadTableModel(
      session_->loads(), session_->unread(),
      [this](int r, int c, const QString& text) { session_->EditCell(r, c, Bytes(text)); });
  model_->setParent(this);
  table_->setModel(model_);
  SizeLoadColumns(*table_);
  table_->verticalHeader()->hide();
  // The filter is parented to the table, so it is deleted along with it.
  table_->installEventFilter(new TableKeys(table_, statusBar()));
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  findings_ = new QListWidget;
  // Each finding stores its row under UserRole and its column under UserRole + 1. A row of 0 or
  // more goes to that cell. A negative row with a column of 0 or more names a form field, which
  // FieldOf maps to its line edit. If both are negative, nothing happens.
  connect(findings_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const int row = item->data(Qt::UserRole).toInt();
    const int column = item->data(Qt::UserRole + 1).toInt();
    if (row >= 0) {
      GoTo(row, column);
      table_->setFocus();
    } else if (column >= 0) {
      FieldOf(column)->setFocus();
    }
  });
  // A single click also activates a finding, so one click is enough to jump.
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
  // When the window is resized, the table and the right pane share the change 3 to 2, starting
  // from 680 and 420 pixels.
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
    // The window-wide context makes each shortcut work whichever child has focus; CopyRows and
    // PasteRows check the focus themselves.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu(kFileMenu);
  add(file, EditorCommand::kSave, {QKeySequence(Qt::CTRL | Qt::Key_S)},
      [this] { session_->Save(); });
  // SaveAs has no standard key outside KDE and GNOME: bound here.
  add(file, EditorCommand::kSaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      [this] { session_->SaveAs(); });
  file->addSeparator();
  // Run(true) is the save-and-run command on F5; Shift+F5 calls Run(false), the save-and-write
  // command.
  add(file, EditorCommand::kSaveAndRun, {QKeySequence(Qt::Key_F5)},
      [this] { session_->Run(true); });
  add(file, EditorCommand::kSaveAndWrite, {QKeySequence(Qt::SHIFT | Qt::Key_F5)},
      [this] { session_->Run(false); });
  file->addSeparator();
  add(file, EditorCommand::kClose, {QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); });
  QMenu* edit = menuBar()->addMenu(kEditMenu);
  add(edit, EditorCommand::kUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z)},
      [this] { session_->Undo(); });
  add(edit, EditorCommand::kRedo,
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      [this] { session_->Redo(); });
  edit->addSeparator();
  add(edit, EditorCommand::kCopyRows, {QKeySequence(Qt::CTRL | Qt::Key_C)}, [this] { CopyRows(); });
  add(edit, EditorCommand::kPasteRows, {QKeySequence(Qt::CTRL | Qt::Key_V)},
      [this] { PasteRows(); });
  edit->addSeparator();
  add(edit, EditorCommand::kInsertRow,
      {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_I)},
      [this] { session_->InsertRow(CurrentRow()); });
  add(edit, EditorCommand::kDeleteRows, {QKeySequence(Qt::Key_Delete)}, [this] {
    // Rows are deleted only while the table has focus.
    if (table_->hasFocus()) session_->DeleteRows(SelectedRows());
  });
  add(edit, EditorCommand::kDuplicateRows, {QKeySequence(Qt::CTRL | Qt::Key_D)},
      [this] { session_->DuplicateRows(SelectedRows()); });
  add(edit, EditorCommand::kMoveUp, {QKeySequence(Qt::ALT | Qt::Key_Up)},
      [this] { session_->MoveRow(CurrentRow(), table_->currentIndex().column(), -1); });
  add(edit, EditorCommand::kMoveDown, {QKeySequence(Qt::ALT | Qt::Key_Down)},
      [this] { session_->MoveRow(CurrentRow(), table_->currentIndex().column(), 1); });
  add(edit, EditorCommand::kSortRows, {QKeySequence(Qt::CTRL | Qt::Key_R)},
      [this] { session_->SortRows(); });
}

void EditorWindow::ShowCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

void EditorWindow::ShowStatus(const std::string& text, int milliseconds) {
  statusBar()->showMessage(Utf8(text), milliseconds);
}

void EditorWindow::ShowLoads(const std::vector<LoadItem>& before) { model_->LoadsChanged(before); }

void EditorWindow::ShowCell(int row, int column) { model_->CellChanged(row, column); }

void EditorWindow::ShowFields(const FieldTexts& texts) {
  // Set around the programmatic setText calls so that FieldEdited ignores them.
  filling_ = true;
  title_->setText(Utf8(texts.title));
  start_->setText(Utf8(texts.start));
  end_->setText(Utf8(texts.end));
  stations_->setText(Utf8(texts.stations));
  filling_ = false;
}

void EditorWindow::FieldEdited(QLineEdit* field) {
  if (filling_) return;
  // Any field other than title, start and end is taken as the stations field.
  const FormField which = field == title_   ? kTitleField
                          : field == start_ ? kStartField
                          : field == end_   ? kEndField
                                            : kStationField;
  session_->EditField(which, Bytes(field->text()));
}

QLineEdit* EditorWindow::FieldOf(int which) const {
  return which == kTitleField   ? title_
         : which == kStartField ? start_
         : which == kEndField   ? end_
                                : stations_;
}

// The selection is listed cell by cell, so a row with three selected cells appears three times.
// RowsActedOn receives these repeats together with the current row.
std::vector<int> EditorWindow::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
    rows.push_back(index.row());
  }
  return RowsActedOn(std::move(rows), CurrentRow());
}

int EditorWindow::CurrentRow() const { return table_->currentIndex().row(); }

void EditorWindow::GoTo(int row, int column) {
  table_->setCurrentIndex(model_->index(row, column));
}

void EditorWindow::ShowMarks(const FormMarks& marks) {
  std::map<TableCell, CellMark> cells;
  for (const auto& [cell, mark] : marks.cells) {
    // Hinting at the end makes each insertion cheap when marks.cells comes already in TableCell
    // order.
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
    // Comparing before setting avoids needless restyling, since setting the same sheet still
    // restyles the field.
    if (field->styleSheet() != sheet) field->setStyleSheet(sheet);
    if (field->toolTip() != why) field->setToolTip(why);
  }
  // The list is laid out anew for each item that changes: only those.
  const std::vector<ListedMark>& listed = marks.listed;
  const int count = static_cast<int>(listed.size());
  // Only positions whose mark differs from listed_ are rewritten. Existing items are reused and
  // new ones are appended; items past the new count are deleted from the end. For example, going
  // from 5 findings to 3 with the first unchanged rewrites items 1 and 2 and deletes items 3 and
  // 4.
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
  // Kept for the next comparison; this must match what findings_ now shows.
  listed_ = listed;
}

void EditorWindow::Calculate(std::string bytes, unsigned generation) {
  // The frame is read here on the interface thread, since the worker must not query the widget's
  // size, ratio or font.
  const PreviewFrame frame = preview_->Frame();
  // The worker touches nothing of the window: its result goes back through
  // the application object, and only there is the window looked for. It
  // paints the preview too, so that the window only shows it.
  QPointer<EditorWindow> self(this);
  // The form bytes are moved into the task. The generation travels with the result so the session
  // can tell which request it answers.
  QThreadPool::globalInstance()->start([self, bytes = std::move(bytes), frame, generation] {
    PaintedResult result = EvaluateAndPaint(bytes, frame);
    QMetaObject::invokeMethod(
        qApp,
        [self, result = std::move(result), generation]() mutable {
          // If the window was closed before the result arrived, the result is dropped.
          if (!self) return;
          self->painted_ = std::move(result.painted);
          // Records which result the image belongs to, so ShowResult can tell whether it still
          // matches.
          self->paintedFor_ = result.live;
          self->session_->Calculated(std::move(result.live), generation);
        },
        Qt::QueuedConnection);
  });
}

void EditorWindow::ShowResult(const std::shared_ptr<const LiveResult>& live,
                              const std::string& figures) {
  // The worker's image is passed only when this is the result it was painted for. Otherwise an
  // empty image goes in, and the preview's own paintEvent paints one, because the sizes differ.
  preview_->Show(live, live == paintedFor_ ? painted_ : QImage());
  // summary_ is declared as a QLabel but created as a WrappedLabel in BuildWidgets, so this cast
  // holds.
  static_cast<WrappedLabel*>(summary_)->Show(Utf8(figures));
}

void EditorWindow::CopyRows() {
  // Ctrl+C is a window shortcut, so outside the table it copies from the focused line edit
  // instead, if there is one.
  if (!table_->hasFocus()) {
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) field->copy();
    return;
  }
  QApplication::clipboard()->setText(Utf8(session_->CopyRows(SelectedRows())));
}

void EditorWindow::PasteRows() {
  if (!table_->hasFocus()) {
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) field->paste();
    return;
  }
  // The clipboard text goes to the session as UTF-8 and is pasted at the current row.
  session_->PasteRows(Bytes(QApplication::clipboard()->text()), CurrentRow());
}

}  // namespace tarvelonda
