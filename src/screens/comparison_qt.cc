// The comparison painted with Qt, on the window, images, SVG and PDF
// files and printers, and its window.
#include <QAction>
#include <QApplication>
#include <QBuffer>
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
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/error.h"
#include "base/format.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "screens/picture_formats.h"
#include "screens/qt_screens.h"

namespace tarvelonda {

namespace {

constexpr double kMargin = 16;  // screen pixels
constexpr double kTitlePoints = 11;
constexpr double kTextPoints = 8.5;
constexpr double kLegendSample = 36;  // screen pixels of line in a legend entry

QFont Font(double points, bool bold = false) {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QPen CurvePen(size_t i, double pixelScale) {
  const CurveStyle style = StyleFor(i);
  QPen pen(QColor(style.red, style.green, style.blue), 1.6 * pixelScale);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  if (!style.dashes.empty())
    pen.setDashPattern(QVector<qreal>(style.dashes.begin(), style.dashes.end()));
  return pen;
}

QString FileLabel(const Condition& c) {
  const QString name = PathText(std::filesystem::path(c.path).filename());
  const QString title = ScreenText(c.title).trimmed();
  return title.isEmpty() ? name : name + "  -  " + title;
}

// The legend's entries, flowing left to right in rows; returns its height.
// Without a painter, only measures.
double Legend(QPainter* painter, QPaintDevice* device, const std::vector<Condition>& conditions,
              const QRectF& box, double pixelScale) {
  const QFontMetricsF metrics(Font(kTextPoints), device);
  if (painter) painter->setFont(Font(kTextPoints));
  const bool paint = painter != nullptr;
  const double sample = kLegendSample * pixelScale, gap = 14 * pixelScale;
  double x = box.left(), y = box.top();
  for (size_t i = 0; i < conditions.size(); ++i) {
    const QString label = FileLabel(conditions[i]);
    const double width = sample + 6 * pixelScale + metrics.horizontalAdvance(label);
    if (x > box.left() && x + width > box.right()) {
      x = box.left();
      y += metrics.lineSpacing();
    }
    if (paint) {
      const double middle = y + metrics.height() / 2;
      painter->setPen(CurvePen(i, pixelScale));
      painter->drawLine(QPointF(x, middle), QPointF(x + sample, middle));
      painter->setPen(Qt::black);
      painter->drawText(QPointF(x + sample + 6 * pixelScale, y + metrics.ascent()), label);
    }
    x += width + gap;
  }
  return conditions.empty() ? 0 : y - box.top() + metrics.lineSpacing();
}

double LegendHeight(QPaintDevice* device, const std::vector<Condition>& conditions,
                    const QRectF& box, double pixelScale) {
  return Legend(nullptr, device, conditions, box, pixelScale);
}

// The condition table as text rows under the plot (pictures only: the
// window shows it beside the plot); returns its height.
double PaintTable(QPainter& painter, const std::vector<Condition>& conditions, const QRectF& box,
                  double pixelScale) {
  const auto table = ConditionTable(conditions);
  painter.setFont(Font(kTextPoints));
  const QFontMetricsF metrics(painter.font(), painter.device());
  std::vector<double> widths(table[0].size(), 0);
  for (const auto& row : table) {
    for (size_t k = 0; k < row.size(); ++k) {
      widths[k] = std::max(widths[k], metrics.horizontalAdvance(ScreenText(row[k])));
    }
  }
  double y = box.top();
  for (size_t r = 0; r < table.size(); ++r) {
    double x = box.left();
    painter.setPen(r == 0 ? QColor(80, 80, 80) : QColor(Qt::black));
    for (size_t k = 0; k < table[r].size(); ++k) {
      painter.drawText(QPointF(x, y + metrics.ascent()), ScreenText(table[r][k]));
      x += widths[k] + 12 * pixelScale;
    }
    y += metrics.lineSpacing();
  }
  return y - box.top();
}

}  // namespace

ComparisonLayout LayOutComparison(QPaintDevice* device, const std::vector<Condition>& conditions,
                                  const QRectF& page, double pixelScale, bool withTable) {
  ComparisonLayout layout;
  layout.scale = ScaleFor(conditions);
  const double margin = kMargin * pixelScale;
  QRectF inner = page.adjusted(margin, margin, -margin, -margin);
  const QFontMetricsF title(Font(kTitlePoints, true), device);
  layout.titleBaseline = QPointF(inner.left(), inner.top() + title.ascent());
  double top = inner.top() + title.lineSpacing() + 4 * pixelScale;
  layout.legend = QRectF(inner.left(), top, inner.width(), 0);
  layout.legend.setHeight(LegendHeight(device, conditions, layout.legend, pixelScale));
  top = layout.legend.bottom() + 8 * pixelScale;
  double bottom = inner.bottom();
  if (withTable) {
    const QFontMetricsF text(Font(kTextPoints), device);
    const double tableHeight = text.lineSpacing() * (conditions.size() + 1);
    layout.table = QRectF(inner.left(), bottom - tableHeight, inner.width(), tableHeight);
    bottom = layout.table.top() - 10 * pixelScale;
  }
  const QFontMetricsF text(Font(kTextPoints), device);
  layout.xTicks = NiceTicks(layout.scale.xLow, layout.scale.xHigh, 10);
  layout.qTicks = NiceTicks(layout.scale.qLow, layout.scale.qHigh, 6);
  double labelWidth = text.horizontalAdvance("Q (t/m)");
  for (double v : layout.qTicks.values) {
    labelWidth = std::max(
        labelWidth,
        text.horizontalAdvance(QString::fromStdString(TickLabel(v, layout.qTicks.decimals))));
  }
  // Room for the unit above the axis, the labels beside it, and two lines
  // below: the tick labels and the axis title.
  layout.plot = QRectF(inner.left() + labelWidth + 8 * pixelScale, top + text.lineSpacing(),
                       inner.width() - labelWidth - 8 * pixelScale - text.horizontalAdvance("0000"),
                       bottom - top - text.lineSpacing() * 3.5);
  return layout;
}

QPointF ComparisonPoint(const ComparisonLayout& layout, double x, double q) {
  const CompareScale& s = layout.scale;
  const QRectF& p = layout.plot;
  return QPointF(p.left() + (x - s.xLow) / (s.xHigh - s.xLow) * p.width(),
                 p.bottom() - (q - s.qLow) / (s.qHigh - s.qLow) * p.height());
}

void RenderComparison(QPainter& painter, const std::vector<Condition>& conditions,
                      const QRectF& page, double pixelScale, bool withTable) {
  painter.save();
  painter.fillRect(page, Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const ComparisonLayout layout =
      LayOutComparison(painter.device(), conditions, page, pixelScale, withTable);
  painter.setFont(Font(kTitlePoints, true));
  painter.setPen(Qt::black);
  painter.drawText(
      layout.titleBaseline,
      QString("AMBAR / TANK YUKU DAGILIMLARI - %1 KOSUL AYNI OLCEKTE").arg(conditions.size()));
  Legend(&painter, painter.device(), conditions, layout.legend, pixelScale);

  const QRectF& plot = layout.plot;
  painter.setFont(Font(kTextPoints));
  const QFontMetricsF text(painter.font(), painter.device());
  // The light grid, the ticks and their numbers.
  const QPen grid(QColor(225, 225, 225), pixelScale);
  for (double v : layout.xTicks.values) {
    const double x = ComparisonPoint(layout, v, 0).x();
    painter.setPen(grid);
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(QPen(Qt::black, pixelScale));
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4 * pixelScale));
    const QString label = QString::fromStdString(TickLabel(v, layout.xTicks.decimals));
    painter.drawText(QPointF(x - text.horizontalAdvance(label) / 2,
                             plot.bottom() + 5 * pixelScale + text.ascent()),
                     label);
  }
  for (double v : layout.qTicks.values) {
    const double y = ComparisonPoint(layout, layout.scale.xLow, v).y();
    painter.setPen(grid);
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(QPen(Qt::black, pixelScale));
    painter.drawLine(QPointF(plot.left() - 4 * pixelScale, y), QPointF(plot.left(), y));
    const QString label = QString::fromStdString(TickLabel(v, layout.qTicks.decimals));
    painter.drawText(QPointF(plot.left() - 6 * pixelScale - text.horizontalAdvance(label),
                             y + text.ascent() / 2 - text.descent() / 2),
                     label);
  }
  painter.setPen(QPen(Qt::black, pixelScale));
  painter.drawRect(plot);
  painter.drawText(QPointF(plot.left() - text.horizontalAdvance("Q (t/m)") / 2,
                           plot.top() - text.descent() - 3 * pixelScale),
                   "Q (t/m)");
  const QString xTitle = "X (m, AP'DEN)";
  painter.drawText(QPointF(plot.center().x() - text.horizontalAdvance(xTitle) / 2,
                           plot.bottom() + 6 * pixelScale + text.lineSpacing() + text.ascent()),
                   xTitle);
  // The axis q = 0 and AP, where they fall inside.
  if (layout.scale.qLow < 0) {
    painter.setPen(QPen(QColor(120, 120, 120), pixelScale));
    const double y = ComparisonPoint(layout, 0, 0).y();
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
  if (layout.scale.xLow <= 0 && 0 <= layout.scale.xHigh) {
    const double x = ComparisonPoint(layout, 0, 0).x();
    painter.setPen(QPen(Qt::black, pixelScale, Qt::DashLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.drawText(QPointF(x + 3 * pixelScale, plot.top() + text.ascent() + 2 * pixelScale),
                     "AP");
  }
  // The curves, clipped to the plot.
  painter.setClipRect(plot.adjusted(-pixelScale, -pixelScale, pixelScale, pixelScale));
  for (size_t i = 0; i < conditions.size(); ++i) {
    const Condition& c = conditions[i];
    QPainterPath path;
    for (size_t j = 0; j < c.x.size(); ++j) {
      const QPointF p = ComparisonPoint(layout, c.x[j], c.q[j]);
      if (j == 0) {
        path.moveTo(p);
      } else {
        path.lineTo(p);
      }
    }
    painter.setPen(CurvePen(i, pixelScale));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  painter.setClipping(false);
  if (withTable) PaintTable(painter, conditions, layout.table, pixelScale);
  painter.restore();
}

QImage ComparisonImage(const std::vector<Condition>& conditions) {
  const double scale = 2;
  QImage image(QSize(3296, 2336), QImage::Format_RGB32);
  const int dotsPerMeter = static_cast<int>(std::lround(96 * scale / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  QPainter painter(&image);
  RenderComparison(painter, conditions, QRectF(QPointF(0, 0), QSizeF(image.size())), scale, true);
  return image;
}

void SaveComparison(const std::vector<Condition>& conditions, const std::filesystem::path& path) {
  const PictureFormat* format = PictureFormatFor(PathUtf8(path.extension()));
  const std::string name = PathUtf8(path);
  if (!format) throw Error("RESIM '" + name + "' YAZILAMADI: UZANTI .png, .svg YA DA .pdf OLMALI");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const std::string kind = format->name;
  QPainter painter;
  if (kind == "png") {
    if (!ComparisonImage(conditions).save(&buffer, "PNG"))
      throw Error("RESIM '" + name + "' CIZILEMEDI");
  } else if (kind == "svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    const QSize size(1648, 1168);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle("");
    if (!painter.begin(&svg)) throw Error("RESIM '" + name + "' CIZILEMEDI");
    RenderComparison(painter, conditions, QRectF(QPointF(0, 0), QSizeF(size)), 1, true);
    painter.end();
  } else {
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setCreator("tarvelonda");
    if (!painter.begin(&pdf)) throw Error("RESIM '" + name + "' CIZILEMEDI");
    const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    RenderComparison(painter, conditions, QRectF(QPointF(0, 0), QSizeF(page.size())), 300.0 / 96,
                     true);
    painter.end();
  }
  WriteWholeFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                 "RESIM");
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
  // The condition coordinates of a point of the widget.
  double XAt(QPointF pixel) {
    const ComparisonLayout layout =
        LayOutComparison(this, owner_->conditions(), QRectF(rect()), 1, false);
    return layout.scale.xLow + (pixel.x() - layout.plot.left()) / layout.plot.width() *
                                   (layout.scale.xHigh - layout.scale.xLow);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    RenderComparison(painter, owner_->conditions(), QRectF(rect()), 1, false);
  }
  void mouseMoveEvent(QMouseEvent* event) override { owner_->PointerAt(event->position()); }
  void leaveEvent(QEvent*) override { owner_->PointerAt({-1e9, -1e9}); }

 private:
  ComparisonWindow* owner_;
};

ComparisonWindow::ComparisonWindow(std::vector<Condition> conditions)
    : conditions_(std::move(conditions)) {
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

void ComparisonWindow::PointerAt(QPointF pixel) {
  const double x = canvas_->XAt(pixel);
  const CompareScale s = ScaleFor(conditions_);
  if (pixel.x() < -1e8 || !(x >= s.xLow && x <= s.xHigh)) {
    readout_->clear();
    return;
  }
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
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  try {
    const std::filesystem::path chosen = FilePath(dialog.selectedFiles().front());
    for (const Condition& c : conditions_) RefuseOverwritingTask(chosen, c.path, "RESIM");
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
  data->setText(QString::fromStdString(TableText(ConditionTable(conditions_))));
  QGuiApplication::clipboard()->setMimeData(data);
}

void ComparisonWindow::PrintPicture() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName("karsilastirma");
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle("YAZDIR");
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  RenderComparison(painter, conditions_, QRectF(QPointF(0, 0), page.size()),
                   printer.resolution() / 96.0, true);
  painter.end();
}

}  // namespace tarvelonda
