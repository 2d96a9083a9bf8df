// The comparison painted with Qt, on the window, images, SVG and PDF
// files and printers, and its window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/error.h"
#include "base/format.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "screens/canvas.h"
#include "screens/picture_formats.h"
#include "screens/qt_screens.h"

namespace tarvelonda {

// Wrapped in save and restore so that whatever pen, brush or clip the canvas sets on the painter
// is undone before the caller paints on.
void RenderComparison(QPainter& painter, const std::vector<Condition>& conditions,
                      const QRectF& page, double pixelScale, bool withTable) {
  painter.save();
  const auto canvas = QtPainterCanvas(painter);
  PaintComparison(*canvas, conditions, {page.left(), page.top(), page.width(), page.height()},
                  pixelScale, withTable);
  painter.restore();
}

// Both the clipboard image and the saved file are built from the same ComparisonPage of the
// conditions.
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
    // With tracking on, Qt sends mouseMoveEvent without a button held, so the readout follows the
    // bare pointer.
    setMouseTracking(true);
    setMinimumSize(480, 320);
  }
  // The condition coordinates of a point of the widget, on the plot as
  // last painted.
  double XAt(QPointF pixel) const {
    // Linear from pixel to condition x, using the layout kept from the last paint. For plot.left
    // 50 and width 400 with a scale of 0..20, pixel 150 gives 0 + 100 / 400 * 20 = 5.
    return layout_.scale.xLow + (pixel.x() - layout_.plot.left) / layout_.plot.width *
                                    (layout_.scale.xHigh - layout_.scale.xLow);
  }
  const ComparisonLayout& layout() const { return layout_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const auto canvas = QtPainterCanvas(painter);
    const Box page{0, 0, static_cast<double>(width()), static_cast<double>(height())};
    // The layout is taken with the same arguments as the paint that follows, so XAt and PlotPoint
    // match the picture on screen. The table is off here because it stands in the widget beside.
    layout_ = LayOutComparison(*canvas, owner_->conditions(), page, 1, false);
    PaintComparison(*canvas, owner_->conditions(), page, 1, false);
  }
  void mouseMoveEvent(QMouseEvent* event) override { owner_->PointerAt(event->position()); }
  // The far-off point is below PointerAt's -1e8 test, so leaving the plot clears the readout.
  void leaveEvent(QEvent*) override { owner_->PointerAt({-1e9, -1e9}); }

 private:
  ComparisonWindow* owner_;
  ComparisonLayout layout_;
};

ComparisonWindow::ComparisonWindow(std::vector<Condition> conditions, const CsvDialect& dialect)
    : conditions_(std::move(conditions)), dialect_(dialect) {
  setObjectName("Comparison");
  setWindowTitle("TARVELONDA - YUKLEME KOSULLARI KARSILASTIRMASI");
  auto* layout = new QVBoxLayout(this);
  readout_ = new QLabel(this);
  readout_->setObjectName("readout");
  readout_->setTextFormat(Qt::PlainText);
  readout_->setMinimumHeight(readout_->fontMetrics().lineSpacing() + 6);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  canvas_ = new ComparisonCanvas(this);
  splitter->addWidget(canvas_);
  table_ = new QTableWidget(this);
  table_->setObjectName("table");
  // The first row is taken as the headers and the rest fill the table from row 0, hence the count
  // of rows.size() - 1; rows[0] is read, so at least the header row must come back.
  const auto rows = ConditionTable(conditions_);
  table_->setColumnCount(static_cast<int>(rows[0].size()));
  table_->setRowCount(static_cast<int>(rows.size() - 1));
  for (size_t k = 0; k < rows[0].size(); ++k) {
    table_->setHorizontalHeaderItem(static_cast<int>(k),
                                    new QTableWidgetItem(QString::fromStdString(rows[0][k])));
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    for (size_t k = 0; k < rows[r].size(); ++k) {
      auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][k]));
      // Cells are shown read-only by clearing the editable flag.
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      table_->setItem(static_cast<int>(r - 1), static_cast<int>(k), item);
    }
  }
  table_->resizeColumnsToContents();
  splitter->addWidget(table_);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  layout->addWidget(readout_);
  layout->addWidget(splitter, 1);

  // Each command is an action on the window with a window-wide shortcut. Because the context menu
  // policy below is ActionsContextMenu, the same actions also form the right-click menu.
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
  resize(1200, 700);
}

QWidget& ComparisonWindow::canvas() { return *canvas_; }

QString ComparisonWindow::Readout() const { return readout_->text(); }

// The reverse of XAt: condition coordinates back to widget pixels through the canvas's last
// layout.
QPointF ComparisonWindow::PlotPoint(double x, double q) const {
  double px = 0, py = 0;
  ComparisonPoint(canvas_->layout(), x, q, px, py);
  return {px, py};
}

void ComparisonWindow::PointerAt(QPointF pixel) {
  const double x = canvas_->XAt(pixel);
  const CompareScale s = ScaleFor(conditions_);
  // Written as !(x >= … && x <= …) so a NaN x also clears the readout, as does a pointer left of
  // or right of the scale's range.
  if (pixel.x() < -1e8 || !(x >= s.xLow && x <= s.xHigh)) {
    readout_->clear();
    return;
  }
  // The readout is a single line, so the report's line breaks become three blanks.
  readout_->setText(ScreenText(CompareReadout(conditions_, x)).replace('\n', "   "));
}

void ComparisonWindow::SavePictureAs() {
  QFileDialog dialog(this, "RESMI KAYDET");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList filters;
  for (const PictureFormat& f : kPictureFormats)
    filters << QString("%1 (*.%2)").arg(f.description, f.name);
  dialog.setNameFilter(filters.join(";;"));
  dialog.setDefaultSuffix(kPictureFormats[0].name);
  dialog.selectFile("karsilastirma.png");
  // A cancelled dialog, or one with no file chosen, leaves without writing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  try {
    const std::filesystem::path chosen = FilePath(dialog.selectedFiles().front());
    // Each compared task's own file is checked against the chosen name before anything is written;
    // an Error from the checks or from the save is shown in the warning box below.
    for (const Condition& c : conditions_)
      RefuseOverwritingTask(chosen, PathFromUtf8(c.path), "RESIM");
    SaveComparison(conditions_, chosen);
  } catch (const Error& e) {
    QMessageBox box(QMessageBox::Warning, "TARVELONDA", ScreenText(e.what()), QMessageBox::Ok,
                    this);
    box.exec();
  }
}

void ComparisonWindow::CopyPicture() {
  // The picture, and the table as tab-separated text for spreadsheets.
  auto* data = new QMimeData;
  data->setImageData(ComparisonImage(conditions_));
  data->setText(QString::fromStdString(TableText(ConditionTable(conditions_), dialect_)));
  QGuiApplication::clipboard()->setMimeData(data);
}

void ComparisonWindow::PrintPicture() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName("karsilastirma");
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle("YAZDIR");
  // A cancelled print dialog returns before any page is painted.
  if (dialog.exec() != QDialog::Accepted) return;
  try {
    PrintPage(ComparisonPage(conditions_), printer);
  } catch (const Error& e) {
    QMessageBox box(QMessageBox::Warning, "TARVELONDA", ScreenText(e.what()), QMessageBox::Ok,
                    this);
    box.exec();
  }
}

}  // namespace tarvelonda
