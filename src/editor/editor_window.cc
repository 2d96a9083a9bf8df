/*
 * Edits a task file as a form: a table of loads under the title and range fields, each change
 * undoable and checked live. Edits from the fields and cells go through Apply, which changes a
 * copy of form_ and pushes a FormCommand only when the form's bytes differ. The undo stack applies
 * it through SetForm, which drops the kept texts in invalid_ and calls Refresh. Refresh refills
 * the widgets, marks them, and starts Evaluate on the thread pool; ShowResult stores the newest
 * result in shown_ and marks again. Texts that do not read as numbers stay in invalid_ and block
 * the figures and saving; savedBytes_ and the file watcher let FileChangedOnDisk tell the window's
 * own saves from outside changes.
 */
#include "editor/editor_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QThreadPool>
#include <QTimer>
#include <QUndoCommand>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/error.h"
#include "base/format.h"
#include "base/path_text.h"
#include "check/findings.h"
#include "qt/qt_screens.h"
#include "run/batch.h"
#include "run/run.h"
#include "task/task_file.h"
#include "screens/canvas.h"
#include "screens/display_text.h"
#include "screens/readout.h"
#include "screens/window_screens.h"

namespace tarvelonda {

namespace {

// Table columns in display order; kColumns is their count, seven. kNumber, kLength and kIntensity
// are computed and read-only, so CellEdited only ever sees start, end, weight or description.
enum Column { kNumber, kStart, kEnd, kLength, kWeight, kIntensity, kDescription, kColumns };
constexpr int kFieldRow = -1;  // the fields above the table, in invalid_
// Used as the column of a kFieldRow key in invalid_ and of a finding list item; kTitleField is
// also where a finding with no better place is shown.
enum Field { kTitleField, kStartField, kEndField, kStationField };

// Texts typed in the editor go to the form as UTF-8.
std::string Bytes(const QString& text) { return text.toStdString(); }

// Formats through FormNumber, so the table, the fields and the rows copied to the clipboard all
// show a value the same way.
QString Number(double v) { return QString::fromStdString(FormNumber(v)); }

// One change of the form, undone and redone whole.
class FormCommand : public QUndoCommand {
 public:
  // Holds whole copies of the form before and after. QUndoStack::push calls redo at once, so
  // pushing a command is what applies the change to the window.
  FormCommand(EditorWindow* editor, TaskForm before, TaskForm after, const QString& text)
      : QUndoCommand(text), editor_(editor), before_(std::move(before)), after_(std::move(after)) {}
  void undo() override { editor_->SetForm(before_); }
  void redo() override { editor_->SetForm(after_); }

 private:
  // Not owned; the commands live in the window's own undo_ member and so do not outlive it.
  EditorWindow* editor_;
  TaskForm before_, after_;
};

}  // namespace

// The two windows of a run in one: the loads as the input check draws
// them above, the corrected curve below, each painted from the drawing a
// run makes, with the same readout under the pointer as the windows have.
class PreviewWidget : public QWidget {
 public:
  // Mouse tracking makes mouseMoveEvent arrive without a pressed button, so the readout follows
  // the bare pointer.
  PreviewWidget() {
    setMouseTracking(true);
    setMinimumSize(320, 240);
  }
  void Show(const LiveResult& live) {
    live_ = live;
    update();
  }
  // The text of the strip across the top; mouseMoveEvent sets it and leaveEvent clears it.
  QString readout;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const auto canvas = QtPainterCanvas(p);
    // PaintStrip draws the readout and returns the strip's height; the two areas are laid out
    // below it, so Areas must run before either drawing is painted.
    const double strip = PaintStrip(*canvas, {Bytes(readout), {}}, width(), 1);
    Areas(strip);
    // Either drawing may be missing; the loads area then stays blank, while the curve area shows
    // the reason.
    if (live_.loadsDrawing) PaintDrawing(*canvas, *live_.loadsDrawing, loadsArea_, 1);
    if (live_.curveDrawing) {
      PaintDrawing(*canvas, *live_.curveDrawing, curveArea_, 1);
    } else {
      // Where the curve would be: why there is none.
      p.setPen(QColor(192, 0, 0));
      // A 10-pixel margin on every side, with the text wrapped and centred.
      p.drawText(QRectF(curveArea_.left + 10, curveArea_.top + 10, curveArea_.width - 20,
                        curveArea_.height - 20),
                 Qt::AlignCenter | Qt::TextWordWrap,
                 ScreenText(live_.failure.empty() ? "HESAP YOK" : live_.failure));
    }
    // A light grey line marks where the loads area ends and the curve area begins.
    p.setPen(QColor(200, 200, 200));
    p.drawLine(QPointF(0, curveArea_.top), QPointF(width(), curveArea_.top));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    readout = PointerReadout(e->position().x(), e->position().y());
    update();
  }
  void leaveEvent(QEvent*) override {
    readout.clear();
    update();
  }

 private:
  // Splits the height below the strip 45 to 55. Example: height 500 and strip 20 give rest 480,
  // loads from 20 with height 216, curve from 236 with height 264. The floor of 1 keeps both
  // heights positive when the widget is shorter than the strip.
  void Areas(double strip) {
    const double rest = std::max(1.0, height() - strip);
    loadsArea_ = {0, strip, double(width()), rest * 0.45};
    curveArea_ = {0, strip + rest * 0.45, double(width()), rest * 0.55};
  }
  QString PointerReadout(double px, double py) const {
    // Anything above the curve area counts as the loads area, the strip included.
    const bool inLoads = py < curveArea_.top;
    const Box& area = inLoads ? loadsArea_ : curveArea_;
    const auto& drawing = inLoads ? live_.loadsDrawing : live_.curveDrawing;
    if (!drawing) return {};
    // A lasting empty vector lets each conditional below bind a reference to the station lists
    // without making a temporary.
    static const std::vector<double> none;
    // Station values are offered only over the curve, and only when the run produced a result; the
    // loads are offered only over the loads area.
    const bool curve = !inLoads && live_.result;
    int j = -1;
    std::string text =
        PointerReading(drawing->scale(), px - area.left, py - area.top, area.width, area.height,
                       curve ? live_.result->stationX : none, curve ? live_.result->stationQ : none,
                       inLoads ? live_.task.loads : std::vector<LoadItem>{}, j);
    // The reading may span several lines; here it is shown on one.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return ScreenText(text);
  }

  LiveResult live_;
  Box loadsArea_, curveArea_;
};

// Reads a number typed in the editor. Spaces and tabs around it are dropped, and a trailing CR as
// well. A single comma is taken as the decimal point only when there is no dot. Example: " 12,5\t"
// gives 12.5. "1,234.5" fails because from_chars stops at the comma. "1,2,3" fails because two
// commas stay. Infinities and NaN are refused, and so is any text left after the number.
bool ParseEditorNumber(const std::string& text, double& value) {
  std::string t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(t.begin());
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.pop_back();
  const auto commas = std::count(t.begin(), t.end(), ',');
  if (commas == 1 && t.find('.') == std::string::npos) t[t.find(',')] = '.';
  // Empty text is refused, and so is a leading plus; from_chars itself accepts a leading minus.
  if (t.empty() || t.front() == '+') return false;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size() && std::isfinite(value);
}

// Turns clipboard text, one load per line with tab-separated cells, into loads: start, end and
// weight, then an optional description. Further cells are ignored. Blank lines are skipped but
// still counted in row, so messages name the clipboard's own line numbers. The first bad line
// throws an Error, and nothing is returned.
std::vector<LoadItem> PastedLoads(const std::string& text) {
  std::vector<LoadItem> loads;
  std::istringstream in(text);
  std::string line;
  int row = 0;
  while (std::getline(in, line)) {
    ++row;
    // Lines ending in CR LF lose the CR here; otherwise it would end the last cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) {
      // Spreadsheets put a cell in double quotes when it holds a quote
      // or a separator, doubling the quotes inside.
      if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
        std::string inner;
        // Example: the cell "a ""b""" (with its outer quotes) becomes a "b": each doubled quote is
        // copied once and its twin skipped. A lone quote inside is kept as it is.
        for (size_t i = 1; i + 1 < cell.size(); ++i) {
          inner += cell[i];
          if (cell[i] == '"' && cell[i + 1] == '"') ++i;
        }
        cell = inner;
      }
      cells.push_back(cell);
    }
    if (cells.size() < 3) {
      throw Error("YAPISTIRILAN SATIR " + std::to_string(row) +
                  ": EN AZ UC SUTUN GEREKLI (BASLANGIC, BITIS, AGIRLIK)");
    }
    LoadItem load;
    // Pointers to the three numeric members let one loop fill them in column order.
    double* values[] = {&load.start, &load.end, &load.weight};
    for (int c = 0; c < 3; ++c) {
      if (!ParseEditorNumber(cells[static_cast<size_t>(c)], *values[c])) {
        throw Error("YAPISTIRILAN SATIR " + std::to_string(row) + ", SUTUN " +
                    std::to_string(c + 1) + ": SAYI DEGIL, '" + cells[static_cast<size_t>(c)] +
                    "' BULUNDU");
      }
    }
    // The description keeps the cell's bytes as they are.
    if (cells.size() > 3) load.description = cells[3];
    loads.push_back(load);
  }
  return loads;
}

namespace {

// The path as every message shows it: whole, from the root.
std::filesystem::path WholePath(const std::filesystem::path& path) {
  // absolute may fail; the path is then kept as given. An empty path stays empty, because the
  // constructor treats empty as a new, unnamed task.
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(path, ec);
  return path.empty() || ec ? path : whole;
}

// The task's bytes, or the Error a run would give: the file and the line,
// and the likely cause of the fault, each on its line.
std::string TaskBytes(const std::filesystem::path& path) {
  // ReadTaskFile runs only to check the file and fill trace; its result is discarded. On failure,
  // the Error is thrown again with the same line and detail, and one line per likely cause is
  // appended. Only a file that reads is loaded again here as raw bytes.
  ReadTrace trace;
  try {
    ReadTaskFile(path, &trace);
  } catch (const Error& e) {
    std::string text = e.what();
    for (const Finding& note : LikelyCauses(e, trace)) {
      text += "\n" + FindingLine(PathUtf8(path), note);
    }
    throw Error(text, e.line(), e.detail());
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

// path_ is kept absolute from the start, so titles, messages and the watcher all use the whole
// path.
EditorWindow::EditorWindow(const std::filesystem::path& path) : path_(WholePath(path)) {
  std::error_code ec;
  // A failing exists check counts as a missing file, so the window opens a new form instead of
  // failing.
  if (path_.empty() || !std::filesystem::exists(path_, ec)) {
    // A new task; named, it is saved where the name says.
    form_ = NewTaskForm();
    if (!path.empty()) {
      statusBar()->showMessage("YENI GOREV: " + QString::fromStdString(PathUtf8(path_)) +
                               " KAYDEDILINCE OLUSTURULACAK");
    }
  } else {
    onDisk_ = true;
    // What the reader refuses, the editor cannot open either; the message
    // is the reader's. Lines the reader splits otherwise than the form
    // intends are marked on their rows.
    savedBytes_ = TaskBytes(path_);
    // savedBytes_ is the baseline FileChangedOnDisk compares the disk against.
    form_ = OpenTaskForm(savedBytes_, PathUtf8(path_));
  }
  // The widgets must exist before the actions connect to them and before Refresh writes into them.
  BuildWidgets();
  BuildActions();
  watcher_ = new QFileSystemWatcher(this);
  // Only a named task is watched; a name not yet on disk gets its watch when Save adds the path
  // after writing.
  if (!path_.empty()) watcher_->addPath(QString::fromStdString(PathUtf8(path_)));
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { FileChangedOnDisk(); });
  // The title's change marker follows the undo stack's clean state.
  connect(&undo_, &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
  // Fills the widgets and starts the first evaluation.
  Refresh();
  UpdateTitle();
  resize(1200, 720);
  // The table is where the work is: the keys go there first.
  table_->setCurrentCell(0, kStart);
  table_->setFocus();
}

void EditorWindow::BuildWidgets() {
  auto* central = new QWidget;
  auto* fields = new QFormLayout;
  title_ = new QLineEdit;
  start_ = new QLineEdit;
  end_ = new QLineEdit;
  stations_ = new QLineEdit;
  fields->addRow("GEMI ADI / HESAP BASLIGI:", title_);
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel("BASLANGIC (m):"));
  range->addWidget(start_);
  range->addWidget(new QLabel("BITIS (m):"));
  range->addWidget(end_);
  range->addWidget(new QLabel("KESIT SAYISI:"));
  range->addWidget(stations_);
  fields->addRow("HESAP ARALIGI:", range);
  // Each field passes itself, so FieldEdited can tell the four apart.
  for (QLineEdit* f : {title_, start_, end_, stations_}) {
    connect(f, &QLineEdit::editingFinished, this, [this, f] { FieldEdited(f); });
  }
  table_ = new QTableWidget(0, kColumns);
  table_->setHorizontalHeaderLabels({"NO", "BASLANGIC (m)", "BITIS (m)", "UZUNLUK (m)",
                                     "AGIRLIK (t)", "YOGUNLUK (t/m)", "ACIKLAMA"});
  // Every column except the description fits its contents; the description takes the remaining
  // width.
  for (int c = 0; c < kDescription; ++c) {
    table_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
  table_->horizontalHeader()->setSectionResizeMode(kDescription, QHeaderView::Stretch);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // cellChanged also fires for texts the window writes itself; filling_ in Refresh and the signal
  // blocker in Mark keep those out of CellEdited.
  connect(table_, &QTableWidget::cellChanged, this, [this](int r, int c) { CellEdited(r, c); });
  findings_ = new QListWidget;
  // Each finding item carries its row in UserRole and its column in UserRole + 1, as markCell sets
  // them. A row of 0 or more is a table cell; a negative row means the column is a Field.
  connect(findings_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const int row = item->data(Qt::UserRole).toInt();
    const int column = item->data(Qt::UserRole + 1).toInt();
    if (row >= 0) {
      table_->setCurrentCell(row, column);
      table_->setFocus();
    } else if (column == kTitleField) {
      title_->setFocus();
    } else {
      (column == kStationField ? stations_ : column == kEndField ? end_ : start_)->setFocus();
    }
  });
  // A single click jumps to the finding just as activation does.
  connect(findings_, &QListWidget::itemClicked, findings_, &QListWidget::itemActivated);
  summary_ = new QLabel;
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  preview_ = new PreviewWidget;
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
  summary_->setWordWrap(true);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(fields);
  layout->addWidget(split, 1);
  setCentralWidget(central);
}

void EditorWindow::BuildActions() {
  // Every action uses a window-wide shortcut, so Delete, Ctrl+C and Ctrl+V reach the row actions
  // from any widget; those actions check whether the table has focus.
  auto add = [this](QMenu* menu, const QString& text, QList<QKeySequence> keys, auto slot) {
    auto* action = menu->addAction(text);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu("&DOSYA");
  add(file, "KAYDET", {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { Save(); });
  // SaveAs has no standard key outside KDE and GNOME: bound here.
  add(file, "FARKLI KAYDET...", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      [this] { SaveAs(); });
  file->addSeparator();
  // F5 saves and then runs the task with its prompts; Shift+F5 saves and runs it in batch, with
  // the outcome on the status bar.
  add(file, "KAYDET VE CALISTIR", {QKeySequence(Qt::Key_F5)}, [this] { Run(true); });
  add(file, "KAYDET VE SORUSUZ SONUC YAZ", {QKeySequence(Qt::SHIFT | Qt::Key_F5)},
      [this] { Run(false); });
  file->addSeparator();
  add(file, "KAPAT", {QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); });
  QMenu* edit = menuBar()->addMenu("D&UZEN");
  add(edit, "GERI AL", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { undo_.undo(); });
  add(edit, "YINELE",
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      [this] { undo_.redo(); });
  edit->addSeparator();
  add(edit, "SATIRLARI KOPYALA", {QKeySequence(Qt::CTRL | Qt::Key_C)}, [this] { CopyRows(); });
  add(edit, "SATIRLARI YAPISTIR", {QKeySequence(Qt::CTRL | Qt::Key_V)}, [this] { PasteRows(); });
  edit->addSeparator();
  add(edit, "SATIR EKLE", {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_I)},
      [this] { InsertRow(); });
  add(edit, "SATIRLARI SIL", {QKeySequence(Qt::Key_Delete)}, [this] { DeleteRows(); });
  add(edit, "SATIRLARI COGALT", {QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] { DuplicateRows(); });
  add(edit, "YUKARI TASI", {QKeySequence(Qt::ALT | Qt::Key_Up)}, [this] { MoveRows(-1); });
  add(edit, "ASAGI TASI", {QKeySequence(Qt::ALT | Qt::Key_Down)}, [this] { MoveRows(1); });
  // Sorting is a single undoable step, like every edit made through Apply.
  add(edit, "BASLANGICA GORE SIRALA", {QKeySequence(Qt::CTRL | Qt::Key_R)},
      [this] { Apply("SIRALA", [](TaskForm& f) { SortLoadsByStart(f); }); });
}

void EditorWindow::UpdateTitle() {
  const QString name =
      path_.empty() ? "YENI GOREV" : QString::fromStdString(PathUtf8(path_.filename()));
  // The marker shows unless the undo stack is clean and the task exists on disk, so a new task
  // shows it until its first save.
  setWindowTitle((undo_.isClean() && onDisk_ ? "" : "*") + name + " - TARVELONDA DUZENLEYICI");
}

// The one way undo and redo change the window. It drops every kept unread text, since that text
// belonged to the form being replaced.
void EditorWindow::SetForm(const TaskForm& form) {
  form_ = form;
  invalid_.clear();
  Refresh();
}

// The edit runs on a copy, so an edit that throws leaves form_ untouched. Its message shows for
// eight seconds, and Refresh puts the widgets back to the form's values.
void EditorWindow::Apply(const QString& what, const std::function<void(TaskForm&)>& edit) {
  TaskForm after = form_;
  try {
    edit(after);
  } catch (const Error& e) {
    statusBar()->showMessage(ScreenText(e.what()), 8000);
    Refresh();
    return;
  }
  // Comparing the serialized bytes means an edit that changes nothing, such as typing "1,0" over
  // 1, pushes no undo step and does not mark the task as changed.
  if (FormBytes(after) == FormBytes(form_)) return;
  // The push calls redo, which runs SetForm(after) and so Refresh.
  undo_.push(new FormCommand(this, form_, std::move(after), what));
}

void EditorWindow::Refresh() {
  // While filling_ is set, FieldEdited and CellEdited ignore the widgets' echoes of these writes.
  filling_ = true;
  title_->setText(ScreenText(form_.task.title));
  start_->setText(Number(form_.task.rangeStart));
  end_->setText(Number(form_.task.rangeEnd));
  stations_->setText(QString::number(form_.task.stationCount));
  // Kept unread texts replace the form's values, so what the user typed stays in view. Only the
  // start, end and station fields are ever stored here; the title is refused in FieldEdited
  // instead.
  for (const auto& [cell, text] : invalid_) {
    if (cell.first != kFieldRow) continue;
    (cell.second == kStartField ? start_
     : cell.second == kEndField ? end_
                                : stations_)
        ->setText(text);
  }
  // Mark needs the table items FillTable creates, and Evaluate comes last so the marks it later
  // adds go onto the new items.
  FillTable();
  filling_ = false;
  Mark();
  Evaluate();
}

// Builds every item again from the form; setRowCount trims the table or extends it to the number
// of loads.
void EditorWindow::FillTable() {
  const auto& loads = form_.task.loads;
  table_->setRowCount(static_cast<int>(loads.size()));
  for (int i = 0; i < static_cast<int>(loads.size()); ++i) {
    const LoadItem& l = loads[static_cast<size_t>(i)];
    // The length keeps its sign, and the intensity divides by its size. Example: start 10, end 6
    // and weight 8 give length -4.000 and intensity 2.000. A zero length shows "-".
    const double length = l.end - l.start;
    const QString texts[kColumns] = {
        QString::number(i + 1),
        Number(l.start),
        Number(l.end),
        QString::number(length, 'f', 3),
        Number(l.weight),
        length != 0 ? QString::number(l.weight / std::fabs(length), 'f', 3) : QString("-"),
        ScreenText(l.description)};
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem(texts[c]);
      // Computed columns cannot be edited and are greyed.
      if (c == kNumber || c == kLength || c == kIntensity) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setForeground(QColor(90, 90, 90));
      }
      // A cell's kept unread text is shown instead of the form's value.
      if (auto found = invalid_.find({i, c}); found != invalid_.end()) item->setText(found->second);
      table_->setItem(i, c, item);
    }
  }
}

void EditorWindow::CellEdited(int row, int column) {
  // Ignores the window's own fills, and rows past the end of the form.
  if (filling_ || row < 0 || row >= static_cast<int>(form_.task.loads.size())) return;
  const QString text = table_->item(row, column)->text();
  LoadItem load = form_.task.loads[static_cast<size_t>(row)];
  bool wasInvalid = false;
  if (column == kDescription) {
    load.description = Bytes(text);
  } else {
    double value = 0;
    // Unread text is kept and marked; the form stays as it was and no undo step is made.
    if (!ParseEditorNumber(Bytes(text), value)) {
      invalid_[{row, column}] = text;
      Mark();
      return;
    }
    // wasInvalid records whether this cell had a kept text before, for the check below.
    wasInvalid = invalid_.erase({row, column}) > 0;
    (column == kStart ? load.start : column == kEnd ? load.end : load.weight) = value;
  }
  // The undo index before Apply shows afterwards whether a step was pushed; a pushed step has
  // already refreshed the window.
  const int done = undo_.index();
  Apply("HUCRE", [&](TaskForm& f) { SetLoad(f, static_cast<size_t>(row), load); });
  // A cell that reads again but changes nothing: its row's figures and
  // marks are shown again all the same.
  if (wasInvalid && undo_.index() == done) Refresh();
}

void EditorWindow::FieldEdited(QLineEdit* field) {
  if (filling_) return;
  const std::string text = Bytes(field->text());
  if (field == title_) {
    if (const std::string refusal = TextRefusal(text); !refusal.empty()) {
      // Put back first: the box takes the focus, which would finish the
      // edit once more.
      title_->setText(ScreenText(form_.task.title));
      QMessageBox::warning(this, "BASLIK DEGISTIRILMEDI",
                           "BU BASLIK GOREV DOSYASINA YAZILAMAZ: " + ScreenText(refusal) +
                               ".\n\nTIRNAKSIZ BIR BASLIK ILK VIRGULE KADAR OKUNUR; TIRNAK "
                               "ICINDEKI BIR BASLIK ISE ICINDE TIRNAK TASIYAMAZ.");
      return;
    }
    Apply("BASLIK", [&](TaskForm& f) { SetTitle(f, text); });
    return;
  }
  // Any field other than the title is the start, the end or the station count.
  const int which = field == start_ ? kStartField : field == end_ ? kEndField : kStationField;
  double value = 0;
  // The station count must be a whole number below 1e9, so the int cast cannot overflow; "12.5"
  // and "2e9" are both kept as unread text.
  const bool whole = which != kStationField ||
                     (ParseEditorNumber(text, value) && value == std::floor(value) && value < 1e9);
  if (!ParseEditorNumber(text, value) || !whole) {
    invalid_[{kFieldRow, which}] = field->text();
    Mark();
    return;
  }
  // The mark is dropped before Apply. Mark runs afterwards, so the field loses its mark even when
  // the value equals the form's and Apply pushes nothing.
  invalid_.erase({kFieldRow, which});
  Apply("HESAP ARALIGI", [&](TaskForm& f) {
    if (which == kStartField) SetRangeStart(f, value);
    if (which == kEndField) SetRangeEnd(f, value);
    if (which == kStationField) SetStationCount(f, static_cast<int>(value));
  });
  Mark();
}

// Resets the colour and tooltip of the four fields and of every table cell.
void EditorWindow::ClearMarks() {
  for (QLineEdit* f : {title_, start_, end_, stations_}) {
    f->setStyleSheet({});
    f->setToolTip({});
  }
  for (int r = 0; r < table_->rowCount(); ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (QTableWidgetItem* item = table_->item(r, c)) {
        item->setBackground(QBrush());
        item->setToolTip({});
      }
    }
  }
}

void EditorWindow::Mark() {
  // Clear, then mark from the live result and the texts that do not read;
  // marking is no edit.
  const QSignalBlocker quiet(table_);
  ClearMarks();
  // ShowFigures may write into cells, so it runs inside the blocker.
  ShowFigures();
  findings_->clear();
  // Red marks errors and amber marks warnings. A red cell stays red when a warning follows, and
  // the cell's tooltip gathers every reason. A field shows only its latest reason. Each mark also
  // adds a list item that leads back to the cell or field.
  auto markCell = [&](int row, int column, const QString& why, bool error) {
    const QColor colour = error ? QColor(255, 200, 200) : QColor(255, 235, 180);
    if (row >= 0) {
      if (QTableWidgetItem* item = table_->item(row, column)) {
        // Every reason for a cell shows in its tooltip.
        if (item->background().color() != QColor(255, 200, 200)) item->setBackground(colour);
        item->setToolTip(item->toolTip().isEmpty() ? why : item->toolTip() + "\n" + why);
      }
    } else {
      QLineEdit* f = column == kTitleField   ? title_
                     : column == kStartField ? start_
                     : column == kEndField   ? end_
                                             : stations_;
      f->setStyleSheet(QString("background: %1").arg(colour.name()));
      f->setToolTip(why);
    }
    auto* item = new QListWidgetItem(why, findings_);
    item->setForeground(error ? QColor(160, 0, 0) : QColor(130, 80, 0));
    item->setData(Qt::UserRole, row);
    item->setData(Qt::UserRole + 1, column);
  };
  // Unread texts are marked first, then the lines the reader splits otherwise; the evaluation's
  // marks follow once a result exists.
  for (const auto& [cell, text] : invalid_) {
    markCell(cell.first, cell.second,
             (cell.first >= 0 ? QString("YUK %1: ").arg(cell.first + 1) : QString()) +
                 "SAYI DEGIL: '" + text + "'",
             true);
  }
  MarkMisreadLines(markCell);
  // Until the first result arrives, only the marks above are shown.
  if (!shown_) return;
  // Chooses the spot for a finding. Its first named load comes first. Otherwise a load line maps
  // to a row, so line kFirstLoadLine + 2 goes to the third load. The range line goes to the start
  // field, the count line to the station field, and anything else to the title field.
  auto place = [&](int line, const std::vector<int>& loads, int& row, int& column) {
    row = kFieldRow;
    column = kTitleField;
    if (!loads.empty()) {
      row = loads.front();
      column = kStart;
    } else if (line >= kFirstLoadLine) {
      row = line - kFirstLoadLine;
      column = kStart;
    } else if (line == kRangeLine) {
      column = kStartField;
    } else if (line == kCountLine) {
      column = kStationField;
    }
  };
  int row = 0, column = 0;
  if (!shown_->failure.empty()) {
    place(shown_->failureLine, {}, row, column);
    // A failure on the range line names its field in the message; the words in it choose the
    // field.
    if (shown_->failureLine == kRangeLine) {
      // The field the reader names.
      const std::string& why = shown_->failure;
      column = why.find("KESIT SAYISI") != std::string::npos ? kStationField
               : why.find("BITIS") != std::string::npos      ? kEndField
                                                             : kStartField;
    }
    markCell(row, column,
             ScreenText(LevelWord(Level::kError) + std::string(": ") + shown_->failure), true);
  }
  for (const Finding& f : shown_->findings) {
    place(f.line, f.loads, row, column);
    // Loads named after the first get an amber start cell but no list entry of their own.
    for (size_t k = 1; k < f.loads.size(); ++k) {
      if (QTableWidgetItem* item = table_->item(f.loads[k], kStart)) {
        item->setBackground(QColor(255, 235, 180));
      }
    }
    markCell(row, column, ScreenText(FindingText(f)), f.level == Level::kError);
  }
}

void EditorWindow::Evaluate() {
  // One calculation at a time off the interface thread; the newest form
  // is calculated next, never a queue of stale ones.
  if (evaluating_) {
    // A change while a run is busy only sets pending_; ShowResult then starts one run on the
    // newest form.
    pending_ = true;
    return;
  }
  evaluating_ = true;
  pending_ = false;
  const unsigned generation = ++generation_;
  // The worker gets a copy of the serialized form and nothing else of the window.
  const std::string bytes = FormBytes(form_);
  // The worker touches nothing of the window: its result goes back through
  // the application object, and only there is the window looked for.
  QPointer<EditorWindow> self(this);
  // The result is sent to qApp's thread. QPointer becomes null when the window is destroyed first,
  // so the result is then dropped.
  QThreadPool::globalInstance()->start([self, bytes, generation] {
    LiveResult live = EvaluateForm(bytes, true);
    QMetaObject::invokeMethod(
        qApp,
        [self, live = std::move(live), generation] {
          if (self) self->ShowResult(live, generation);
        },
        Qt::QueuedConnection);
  });
}

void EditorWindow::ShowResult(const LiveResult& live, unsigned generation) {
  // A result that arrives while newer edits are pending is discarded, and the newest form is
  // evaluated instead.
  evaluating_ = false;
  if (pending_) {
    Evaluate();
    return;
  }
  // Only the result of the latest started run is shown.
  if (generation != generation_) return;
  shown_ = live;
  Mark();
}

void EditorWindow::ShowFigures() {
  // Any kept unread text hides the figures. The message gives how many cells hold one and quotes a
  // single one of them.
  if (!invalid_.empty()) {
    // The figures would be those of values the table no longer shows.
    const auto& [cell, text] = *invalid_.begin();
    const QString why =
        QString("SONUC GOSTERILMIYOR: %1 HUCREDE SAYI DEGIL (").arg(invalid_.size()) +
        (cell.first >= 0 ? QString("YUK %1: ").arg(cell.first + 1) : QString()) + "'" + text +
        "'); ONCE ONU DUZELTIN";
    LiveResult none;
    none.failure = Bytes(why);
    preview_->Show(none);
    summary_->setText(why);
    // Rows with unread text show "-" for length and intensity; a kept field text changes no row.
    for (const auto& [stale, ignored] : invalid_) {
      for (int c : {kLength, kIntensity}) {
        if (QTableWidgetItem* item = stale.first >= 0 ? table_->item(stale.first, c) : nullptr) {
          item->setText("-");
        }
      }
    }
    return;
  }
  // Before the first result, whatever the widgets show stays.
  if (!shown_) return;
  preview_->Show(*shown_);
  // A run with no result shows its failure in place of the figures.
  if (!shown_->result) {
    summary_->setText("HESAPLANAMADI: " + ScreenText(shown_->failure));
    return;
  }
  QStringList figures;
  for (const std::string& figure : ResultFigures(
           shown_->result->totalLoad, shown_->result->centreOfGravity, shown_->loadsCentre)) {
    figures << ScreenText(figure);
  }
  summary_->setText(figures.join('\n'));
}

void EditorWindow::MarkMisreadLines(
    const std::function<void(int, int, const QString&, bool)>& markCell) {
  // Each line the reader splits otherwise than the form intends is marked as an error. One outside
  // the loads goes to the start field when it is the range line, and to the title field otherwise.
  for (const IrregularLine& line : IrregularLines(form_)) {
    const QString why =
        QString("SATIR %1: OKUYUCU BU SATIRI FORMUN ISTEDIGINDEN BASKA AYIRIYOR: ").arg(line.line) +
        ScreenText(line.cause) + ". DOSYADAKI GIBI KALIR; DUZELTMEK ICIN DEGERLERINI TABLODA GIRIN";
    if (line.load < 0) {
      markCell(kFieldRow, line.line == kRangeLine ? kStartField : kTitleField, why, true);
      continue;
    }
    // The whole row from start to description turns red, with one list entry on its start cell.
    for (int c = kStart; c < kColumns; ++c) {
      if (QTableWidgetItem* item = table_->item(line.load, c)) {
        item->setBackground(QColor(255, 200, 200));
      }
    }
    markCell(line.load, kStart, why, true);
  }
}

// Collects the rows of every selected range, or the current row when nothing is selected, sorted
// and without repeats. Example: ranges 5 to 6 and 2 to 3 give 2, 3, 5, 6.
std::vector<int> EditorWindow::SelectedRows() const {
  std::vector<int> rows;
  for (const QTableWidgetSelectionRange& r : table_->selectedRanges()) {
    for (int row = r.topRow(); row <= r.bottomRow(); ++row) rows.push_back(row);
  }
  if (rows.empty() && table_->currentRow() >= 0) rows.push_back(table_->currentRow());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void EditorWindow::InsertRow() {
  // Inserts after the current row, or at the top when there is none (currentRow is -1). The new
  // load spans the whole range with weight 0.
  const int at = table_->currentRow() + 1;
  const LoadItem fresh{form_.task.rangeStart, form_.task.rangeEnd, 0, "", 0};
  Apply("SATIR EKLE", [&](TaskForm& f) { InsertLoad(f, static_cast<size_t>(at), fresh); });
  table_->setCurrentCell(at, kStart);
}

void EditorWindow::DeleteRows() {
  // Delete is a window shortcut, so it removes rows only while the table has focus.
  if (!table_->hasFocus()) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // Kept unread texts are dropped, because their row numbers would no longer match after the
  // removal.
  invalid_.clear();
  Apply("SATIR SIL", [&](TaskForm& f) {
    // Removing from the bottom up keeps the smaller indices still to be removed valid.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) RemoveLoad(f, static_cast<size_t>(*r));
  });
}

void EditorWindow::DuplicateRows() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  Apply("SATIR COGALT", [&](TaskForm& f) {
    // The copies go after the last selected row, in order. Example: rows 1 and 3 give copies at 4
    // and 5. Each source index is below the insertion point, so the inserts do not shift it.
    size_t at = static_cast<size_t>(rows.back()) + 1;
    for (int r : rows) InsertLoad(f, at++, f.task.loads[static_cast<size_t>(r)]);
  });
}

void EditorWindow::MoveRows(int step) {
  const int row = table_->currentRow();
  const int to = row + step;
  // Moves only the current row by one place, and nothing past either end; the cursor follows it.
  if (row < 0 || to < 0 || to >= table_->rowCount()) return;
  Apply("SATIR TASI",
        [&](TaskForm& f) { MoveLoad(f, static_cast<size_t>(row), static_cast<size_t>(to)); });
  table_->setCurrentCell(to, std::max(table_->currentColumn(), 0));
}

void EditorWindow::CopyRows() {
  if (!table_->hasFocus()) {
    // Outside the table, the shortcut copies from the focused field instead.
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) field->copy();
    return;
  }
  QString text;
  for (int r : SelectedRows()) {
    const LoadItem& l = form_.task.loads[static_cast<size_t>(r)];
    // Each row is start, end, weight and description, tab-separated, the layout PastedLoads reads
    // back.
    text += Number(l.start) + "\t" + Number(l.end) + "\t" + Number(l.weight) + "\t" +
            ScreenText(l.description) + "\n";
  }
  QApplication::clipboard()->setText(text);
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
    QMessageBox::warning(this, "YAPISTIRILAMADI", ScreenText(e.what()));
    return;
  }
  // Pasted loads go after the current row, or at the top when there is none, all in one undo step.
  const size_t at = static_cast<size_t>(table_->currentRow() + 1);
  Apply("YAPISTIR", [&](TaskForm& f) {
    for (size_t i = 0; i < loads.size(); ++i) InsertLoad(f, at + i, loads[i]);
  });
}

bool EditorWindow::Save() {
  // An unnamed task asks for a name first.
  if (path_.empty()) return SaveAs();
  if (!invalid_.empty()) {
    QMessageBox::warning(this, "KAYDEDILMEDI",
                         "SAYI OLMAYAN HUCRELER VAR; ONLARI DUZELTIN (BULGU LISTESINE BAKIN).");
    return false;
  }
  // A save goes ahead past misread lines only when the user confirms it.
  if (!KeepMisreadLines()) return false;
  try {
    // The watcher drops the path during the write, so the window's own save does not count as an
    // outside change; it is added back whether the write succeeds or fails.
    watcher_->removePath(QString::fromStdString(PathUtf8(path_)));
    SaveTaskForm(form_, path_);
  } catch (const Error& e) {
    QMessageBox::warning(this, "KAYDEDILMEDI", ScreenText(e.what()));
    watcher_->addPath(QString::fromStdString(PathUtf8(path_)));
    return false;
  }
  // The new baseline for FileChangedOnDisk.
  savedBytes_ = FormBytes(form_);
  onDisk_ = true;
  watcher_->addPath(QString::fromStdString(PathUtf8(path_)));
  undo_.setClean();
  UpdateTitle();
  statusBar()->showMessage("KAYDEDILDI: " + QString::fromStdString(PathUtf8(path_)), 5000);
  return true;
}

bool EditorWindow::KeepMisreadLines() {
  const std::vector<IrregularLine> lines = IrregularLines(form_);
  if (lines.empty()) return true;
  QString text = "OKUYUCU BU SATIRLARI FORMUN ISTEDIGINDEN BASKA AYIRIYOR (TABLODA ISARETLI):\n";
  for (const IrregularLine& line : lines) {
    text += QString("\nSATIR %1: ").arg(line.line) + ScreenText(line.cause);
  }
  text +=
      "\n\nKAYDEDILIRSE BU SATIRLAR DOSYADAKI GIBI KALIR VE OKUNDUKLARI GIBI OKUNMAYA DEVAM "
      "EDER. DUZELTMEK ICIN YUKUN DEGERLERINI TABLODA GIRIN; ANCAK O ZAMAN YENIDEN YAZILIRLAR."
      "\n\nYINE DE KAYDEDILSIN MI?";
  QMessageBox box(QMessageBox::Warning, "DUZELTILMEMIS SATIRLAR", text, QMessageBox::NoButton,
                  this);
  QPushButton* save = box.addButton("&KAYDET", QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton("&VAZGEC", QMessageBox::RejectRole);
  // Cancel is the default and the escape button, so only an explicit click on the save button
  // keeps these lines.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == save;
}

bool EditorWindow::SaveAs() {
  const QString start =
      path_.empty() ? QDir::homePath() + "/gorev.tsk" : QString::fromStdString(PathUtf8(path_));
  const QString chosen = QFileDialog::getSaveFileName(
      this, "GOREVI FARKLI KAYDET", start, "GOREV DOSYALARI (*.TSK *.tsk);;TUM DOSYALAR (*)");
  if (chosen.isEmpty()) return false;
  std::filesystem::path path;
  try {
    // SaveAsPath may change the chosen name; a refused name ends the save.
    path = SaveAsPath(PathFromUtf8(Bytes(chosen)));
  } catch (const Error& e) {
    QMessageBox::warning(this, "KAYDEDILMEDI", ScreenText(e.what()));
    return false;
  }
  // The dialog asked about the name typed, not the one with .tsk added.
  std::error_code ec;
  // Only a name that was changed needs this check; the dialog has already asked about the name as
  // typed.
  if (path != PathFromUtf8(Bytes(chosen)) && std::filesystem::exists(path, ec) &&
      QMessageBox::question(this, "GOREVI FARKLI KAYDET",
                            QString::fromStdString(PathUtf8(path)) +
                                " ZATEN VAR. UZERINE YAZILSIN MI?") != QMessageBox::Yes) {
    return false;
  }
  // path_ must be the new name while Save runs; if the save fails, the old path and its watch are
  // restored.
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
  // Nothing runs unless the save succeeds, so the run always reads the form as shown.
  if (!Save()) return;
  if (withPrompts) {
    // The editor is hidden while the interactive run is on screen. The screens are scoped so they
    // are gone before it shows again.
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
  // Only the first line is shown, taken from the error output when there is any and from the
  // normal output otherwise.
  const std::string line = err.str().empty() ? out.str() : err.str();
  statusBar()->showMessage(ScreenText(line.substr(0, line.find('\n'))), 15000);
}

void EditorWindow::FileChangedOnDisk() {
  // A file that cannot be opened reads as empty and counts as changed.
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // The window's own saves match savedBytes_ and bring no prompt.
  if (bytes.str() == savedBytes_) return;
  QMessageBox box(QMessageBox::Warning, "DOSYA DISARIDA DEGISTI",
                  "GOREV DOSYASI BASKA BIR PROGRAMCA DEGISTIRILDI:\n" +
                      QString::fromStdString(PathUtf8(path_)) +
                      "\n\nDISKTEKI HALI YUKLENSIN MI, DUZENLEYICIDEKI HALI MI KALSIN?",
                  QMessageBox::NoButton, this);
  QPushButton* load = box.addButton("&YUKLE", QMessageBox::AcceptRole);
  QPushButton* keep = box.addButton("&KALSIN", QMessageBox::RejectRole);
  // Keeping the editor's form is the default and the escape choice.
  box.setDefaultButton(keep);
  box.setEscapeButton(keep);
  box.exec();
  if (box.clickedButton() == load) {
    try {
      savedBytes_ = bytes.str();
      SetForm(OpenTaskForm(savedBytes_, PathUtf8(path_)));
      // After a reload, the undo steps no longer fit the form, so they are dropped.
      undo_.clear();
    } catch (const Error& e) {
      QMessageBox::warning(this, "YUKLENEMEDI", ScreenText(e.what()));
    }
  }
  // The path is watched again after the prompt, since QFileSystemWatcher stops watching a file
  // that is removed or replaced.
  watcher_->addPath(QString::fromStdString(PathUtf8(path_)));
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // Nothing to lose: no change since the file was opened or saved, or a
  // new task left as it came.
  if (undo_.isClean() && (onDisk_ || undo_.count() == 0)) {
    event->accept();
    return;
  }
  QMessageBox box(QMessageBox::Question, "KAYDEDILMEMIS DEGISIKLIKLER",
                  "GOREVDEKI DEGISIKLIKLER KAYDEDILSIN MI?", QMessageBox::NoButton, this);
  QPushButton* save = box.addButton("&KAYDET", QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton("KAYDET&ME", QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton("&VAZGEC", QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  // Choosing save closes the window only if the save succeeds; a failed or cancelled save keeps it
  // open.
  if ((box.clickedButton() == save && Save()) || box.clickedButton() == discard) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tarvelonda
