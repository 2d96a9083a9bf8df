// The comparison painted with Qt, on the window, images, SVG and PDF
// files and printers, and its window.
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "draw/canvas.h"
#include "qt/qt_screens.h"

namespace tarvelonda {

void RenderComparison(QPainter& painter, const std::vector<Condition>& conditions,
                      const QRectF& page, double pixelScale, bool withTable) {
  painter.save();
  const auto canvas = QtPainterCanvas(painter);
  PaintComparison(*canvas, conditions, {page.left(), page.top(), page.width(), page.height()},
                  pixelScale, withTable);
  painter.restore();
}

QImage ComparisonImage(const std::vector<Condition>& conditions) {
  return PageImage(ComparisonPage(conditions));
}

void SaveComparison(const std::vector<Condition>& conditions, const std::filesystem::path& path) {
  SavePage(ComparisonPage(conditions), path);
}

// The plot, painted from the conditions at the widget's size, with the
// values under the pointer.
class ComparisonCanvas : public QWidget {
 public:
  explicit ComparisonCanvas(ComparisonWindow* owner) : QWidget(owner), owner_(owner) {
    setObjectName("canvas");
    setMouseTracking(true);
    setMinimumSize(480, 320);
  }
  const ComparisonLayout& layout() const { return layout_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const auto canvas = QtPainterCanvas(painter);
    const Box page{0, 0, static_cast<double>(width()), static_cast<double>(height())};
    layout_ = LayOutComparison(*canvas, owner_->conditions(), page, 1, false);
    PaintComparison(*canvas, owner_->conditions(), page, 1, false);
  }
  void mouseMoveEvent(QMouseEvent* event) override { owner_->PointerAt(event->position()); }
  // Off the plot nothing is read.
  void leaveEvent(QEvent*) override { owner_->PointerAt({-1e9, -1e9}); }

 private:
  ComparisonWindow* owner_;
  ComparisonLayout layout_;
};

namespace {

// A header's text in two lines, broken at the blank nearest its middle,
// so that the numbers' columns stay narrow.
QString TwoLines(const std::string& text) {
  size_t best = std::string::npos;
  for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1)) {
    if (best == std::string::npos ||
        std::abs(2.0 * i - text.size()) < std::abs(2.0 * best - text.size())) {
      best = i;
    }
  }
  std::string lines = text;
  if (best != std::string::npos) lines[best] = '\n';
  return QString::fromStdString(lines);
}

// The table of the conditions, laid out so that every column shows in
// the window's width: the numbers' columns as wide as they need, the file
// names up to a limit, and the titles in what is left, cut with "..."
// (their tooltip gives them whole). A failed task's message stands across
// the columns after its file name, in red.
void FillTable(QTableWidget& table, const std::vector<Condition>& conditions) {
  const auto rows = ConditionTable(conditions);
  const int columns = static_cast<int>(rows[0].size());
  table.setColumnCount(columns);
  table.setRowCount(static_cast<int>(rows.size() - 1));
  for (int k = 0; k < columns; ++k) {
    table.setHorizontalHeaderItem(k, new QTableWidgetItem(TwoLines(rows[0][k])));
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    const int row = static_cast<int>(r - 1);
    for (size_t k = 0; k < rows[r].size(); ++k) {
      const QString text = QString::fromStdString(rows[r][k]);
      auto* item = new QTableWidgetItem(text);
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      item->setToolTip(text);
      if (k >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table.setItem(row, static_cast<int>(k), item);
    }
    if (static_cast<int>(rows[r].size()) < columns) {
      table.item(row, 1)->setForeground(QColor(200, 0, 0));
      table.setSpan(row, 1, 1, columns - 1);
    }
  }
  table.setTextElideMode(Qt::ElideRight);
  table.setWordWrap(false);
  QHeaderView& header = *table.horizontalHeader();
  header.setSectionResizeMode(QHeaderView::ResizeToContents);
  header.setSectionResizeMode(0, QHeaderView::Interactive);
  header.setSectionResizeMode(1, QHeaderView::Stretch);
  table.resizeColumnToContents(0);
  table.setColumnWidth(0, std::min(table.columnWidth(0), 220));
  table.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table.verticalHeader()->setVisible(false);
}

}  // namespace

ComparisonWindow::ComparisonWindow(std::vector<Condition> conditions, const CsvDialect& dialect)
    : conditions_(std::move(conditions)), dialect_(dialect) {
  setObjectName("Comparison");
  setWindowTitle("TARVELONDA - YUKLEME KOSULLARI KARSILASTIRMASI");
  auto* layout = new QVBoxLayout(this);
  readout_ = new QLabel(this);
  readout_->setObjectName("readout");
  readout_->setTextFormat(Qt::PlainText);
  readout_->setMinimumHeight(readout_->fontMetrics().lineSpacing() + 6);
  // The table under the plot, across the window's width, so that all its
  // columns show.
  auto* splitter = new QSplitter(Qt::Vertical, this);
  canvas_ = new ComparisonCanvas(this);
  splitter->addWidget(canvas_);
  table_ = new QTableWidget(this);
  table_->setObjectName("table");
  FillTable(*table_, conditions_);
  splitter->addWidget(table_);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  // The table as tall as its rows, up to 40% of the window: more rows
  // scroll.
  const int tableHeight = table_->horizontalHeader()->sizeHint().height() +
                          table_->rowCount() * table_->verticalHeader()->defaultSectionSize() +
                          2 * table_->frameWidth() + 2;
  constexpr int kHeight = 700;
  // What the splitter gets of the window's height: less the readout, the
  // margins and the spacing.
  const int room = kHeight - readout_->minimumHeight() - 4 * layout->spacing() -
                   layout->contentsMargins().top() - layout->contentsMargins().bottom();
  const int tableRoom = std::min(tableHeight, room * 2 / 5);
  splitter->setSizes({room - tableRoom, tableRoom});
  layout->addWidget(readout_);
  layout->addWidget(splitter, 1);

  auto addCommand = [this](const QString& text, QKeySequence keys,
                           void (ComparisonWindow::*run)()) {
    auto* action = new QAction(text, this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
  };
  addCommand("RESMI KAYDET...", QKeySequence::Save, &ComparisonWindow::SavePictureAs);
  addCommand("RESMI VE TABLOYU KOPYALA", QKeySequence::Copy, &ComparisonWindow::CopyPicture);
  addCommand("YAZDIR...", QKeySequence::Print, &ComparisonWindow::PrintPicture);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  resize(1200, kHeight);
}

QWidget& ComparisonWindow::canvas() { return *canvas_; }

QString ComparisonWindow::Readout() const { return readout_->text(); }

QPointF ComparisonWindow::PlotPoint(double x, double q) const {
  double px = 0, py = 0;
  ComparisonPoint(canvas_->layout(), x, q, px, py);
  return {px, py};
}

void ComparisonWindow::PointerAt(QPointF pixel) {
  readout_->setText(
      QString::fromStdString(ComparisonPointerText(canvas_->layout(), conditions_, pixel.x())));
}

void ComparisonWindow::SavePictureAs() {
  RunPageCommand(pages_, ComparisonCommands(conditions_, dialect_), PageCommand::kSave);
}

void ComparisonWindow::CopyPicture() {
  // The picture, and the table as tab-separated text for spreadsheets.
  RunPageCommand(pages_, ComparisonCommands(conditions_, dialect_), PageCommand::kCopy);
}

void ComparisonWindow::PrintPicture() {
  RunPageCommand(pages_, ComparisonCommands(conditions_, dialect_), PageCommand::kPrint);
}

}  // namespace tarvelonda
