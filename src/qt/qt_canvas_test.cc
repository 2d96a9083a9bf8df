// Pictures painted off the screen, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>

#include "base/error.h"
#include "pdf_page.h"
#include "qt/qt_screens.h"
#include "screens/graph.h"
#include "screens/picture_screens.h"

namespace tarvelonda {
namespace {

// The graph of a small curve as the program draws it: stations at 0, 25,
// 50, 75, 100 m.
PictureScreens DrawnGraph() {
  PictureScreens screens;
  screens.DescribeRun("M/V ORNEK", "/gemi/kalkis.tsk", "/gemi/kalkis.OUT");
  DrawDistributionGraph(screens, {0, 25, 50, 75, 100}, {2, 8, 4, 6, 1},
                        " 5 KESITTE AMBAR/TANK YUKU DAGILIMI (t/m)");
  return screens;
}

bool IsCurveColour(QColor c) { return c.red() > 90 && c.green() < 60 && c.blue() < 60; }

TEST(RenderDrawing, CurvePixelsWhereTheStationsMapAndNothingOutside) {
  const PictureScreens screens = DrawnGraph();
  ASSERT_TRUE(screens.graph);
  // The graph's scale spans x from -50 to 150 and y from 10 (top) to -2.8;
  // drawn into 400 x 256 pixels from (50.5, 40.5), x = 0, 25, ... 100 m
  // land on pixel columns 150, 200, ... 350, and y = 0 on row 240.
  QImage image(500, 340, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QRectF area(50.5, 40.5, 400, 256);
  {
    QPainter painter(&image);
    RenderDrawing(painter, *screens.graph, area, 1);
  }
  const double values[] = {2, 8, 4, 6, 1};
  for (int j = 0; j < 5; ++j) {
    const int column = 150 + 50 * j;
    // Halfway up each ordinate, from the axis (row 240) to the value.
    const int row = static_cast<int>(240 - values[j] * 20 / 2);
    EXPECT_TRUE(IsCurveColour(image.pixelColor(column, row)))
        << "station " << j << ": " << image.pixelColor(column, row).name().toStdString();
    // Well beside the ordinate there is no curve colour.
    EXPECT_FALSE(IsCurveColour(image.pixelColor(column + 20, 235))) << j;
  }
  // The caption and "AP" lie outside the scale: nothing is painted there.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (area.contains(QPointF(x + 0.5, y + 0.5))) continue;
      ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << ", " << y;
    }
  }
}

TEST(SavePicture, PngSvgAndPdfFilesHoldThePicture) {
  const PictureScreens screens = DrawnGraph();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string base = dir.filePath("kalkis").toStdString();

  SavePicture(*screens.graph, screens.graphText, base + ".png");
  const QImage png(QString::fromStdString(base + ".png"));
  ASSERT_FALSE(png.isNull());
  // Full resolution, whatever the size of a window.
  EXPECT_GE(png.width(), 3000);
  EXPECT_TRUE(ShowsCurveColour(png, 2));

  SavePicture(*screens.graph, screens.graphText, base + ".SVG");
  QSvgRenderer svg(QString::fromStdString(base + ".SVG"));
  EXPECT_TRUE(svg.isValid());
  QImage drawn(svg.defaultSize(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  {
    QPainter painter(&drawn);
    svg.render(&painter);
  }
  EXPECT_TRUE(ShowsCurveColour(drawn));
  QFile svgFile(QString::fromStdString(base + ".SVG"));
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  const QByteArray svgText = svgFile.readAll();
  EXPECT_TRUE(svgText.contains("5 KESITTE AMBAR/TANK YUKU DAGILIMI (t/m)"));
  EXPECT_TRUE(svgText.contains("M/V ORNEK"));
  EXPECT_TRUE(svgText.contains("/gemi/kalkis.tsk"));
  EXPECT_TRUE(svgText.contains("EN BUYUK YUK 8.00 t/m"));
  // Ticked axes with their units around the drawing.
  EXPECT_TRUE(svgText.contains(">Q (t/m)<")) << svgText.toStdString();
  EXPECT_TRUE(svgText.contains(">100<"));

  // The same texts as the other formats: the drawing's caption and "AP"
  // lie outside its scale and stand in no picture.
  EXPECT_EQ(svgText.count("5 KESITTE AMBAR/TANK YUKU DAGILIMI (t/m)"), 1) << svgText.toStdString();
  EXPECT_FALSE(svgText.contains(">AP<"));

  SavePicture(*screens.graph, screens.graphText, base + ".pdf");
  QFile pdf(QString::fromStdString(base + ".pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  const QImage page = PdfPage(QString::fromStdString(base + ".pdf"));
  if (page.isNull()) GTEST_SKIP() << "pdftoppm is not installed";
  EXPECT_GT(page.width(), page.height());  // landscape
  EXPECT_TRUE(ShowsCurveColour(page));
}

TEST(SavePicture, RefusesOtherKindsAndUnwritablePlaces) {
  const PictureScreens screens = DrawnGraph();
  EXPECT_THROW(SavePicture(*screens.graph, screens.graphText, "/tmp/kalkis.gif"), Error);
  try {
    SavePicture(*screens.graph, screens.graphText, "/yok/klasor/kalkis.png");
    ADD_FAILURE() << "a picture was saved into a missing folder";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "RESIM '/yok/klasor/kalkis.png' OLUSTURULAMADI: KLASOR YOK");
  }
  EXPECT_THROW(SavePicture(*screens.graph, screens.graphText, "/yok/klasor/kalkis.pdf"), Error);
}

}  // namespace
}  // namespace tarvelonda

namespace tarvelonda {
namespace {

// Two conditions, level at 100 and 50 t/m over the same 100 m.
std::vector<Condition> LevelConditions() {
  std::vector<double> x;
  for (int j = 0; j <= 10; ++j) x.push_back(10.0 * j);
  return {{"/gemi/kalkis.tsk", "KALKIS", x, std::vector<double>(11, 100), 10000, 50, 50, 0, {}},
          {"/gemi/varis.tsk", "VARIS", x, std::vector<double>(11, 50), 5000, 50, 50, 0, {}}};
}

// Whether a pixel of the colour lies within `reach` pixels of `at`.
bool ColourNear(const QImage& image, QPointF at, QColor colour, int reach) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const QColor c =
          image.pixelColor(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy);
      if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
          std::abs(c.blue() - colour.blue()) < 40) {
        return true;
      }
    }
  }
  return false;
}

// One scale for all: the curve at 50 t/m stands halfway up to the one at
// 100 t/m, each in its own colour, and the legend shows both.
TEST(RenderComparison, EveryConditionOnOneScale) {
  const auto conditions = LevelConditions();
  QImage image(1200, 800, QImage::Format_RGB32);
  QPainter painter(&image);
  const QRectF page(0, 0, 1200, 800);
  RenderComparison(painter, conditions, page, 1, false);
  painter.end();
  QImage measure(1200, 800, QImage::Format_RGB32);
  QPainter measuring(&measure);
  const ComparisonLayout layout =
      LayOutComparison(*QtPainterCanvas(measuring), conditions, {0, 0, 1200, 800}, 1, false);
  const QColor blue(0, 0, 200), red(200, 0, 0);
  auto at = [&](double x, double q) {
    double px = 0, py = 0;
    ComparisonPoint(layout, x, q, px, py);
    return QPointF(px, py);
  };
  const QPointF high = at(55, 100), low = at(55, 50);
  const QPointF zero = at(55, 0);
  EXPECT_TRUE(ColourNear(image, high, blue, 2));
  EXPECT_TRUE(ColourNear(image, low, red, 8));  // dashed: the nearest dash
  EXPECT_FALSE(ColourNear(image, low, blue, 2));
  EXPECT_NEAR(zero.y() - low.y(), (zero.y() - high.y()) / 2, 1);
  EXPECT_TRUE(ColourNear(image, QPointF(layout.legend.left + 18, layout.legend.top + 7), blue, 4));
  bool legendRed = false;
  for (int x = 0; x < image.width() && !legendRed; x += 2) {
    legendRed = ColourNear(image, QPointF(x, layout.legend.top + 7), red, 3);
  }
  EXPECT_TRUE(legendRed);
}

TEST(ComparisonWindow, ReadoutAndCopy) {
  ComparisonWindow window(LevelConditions());
  window.show();
  QApplication::processEvents();
  window.canvas().repaint();
  window.PointerAt(window.PlotPoint(25, 10));
  EXPECT_TRUE(window.Readout().startsWith("X = 25.")) << window.Readout().toStdString();
  EXPECT_TRUE(window.Readout().contains("kalkis.tsk: 100.00 t/m   varis.tsk: 50.00 t/m"))
      << window.Readout().toStdString();
  window.CopyPicture();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->text().startsWith("DOSYA\tBASLIK\t"));
  EXPECT_TRUE(copied->text().contains("\tKALKIS\t10000.00\t50.000\t"))
      << copied->text().toStdString();
  EXPECT_TRUE(copied->hasImage());
  // In a Turkish spreadsheet's dialect, the same numbers with decimal commas.
  ComparisonWindow turkish(LevelConditions(), kTurkishSpreadsheet);
  turkish.CopyPicture();
  EXPECT_TRUE(QApplication::clipboard()->text().contains("\tKALKIS\t10000,00\t50,000\t"))
      << QApplication::clipboard()->text().toStdString();
}

// A task that failed stands in the table with its message, and the title
// counts it; every column shows without scrolling, however long a title.
TEST(ComparisonWindow, FailedTaskListedAndEveryColumnShown) {
  std::vector<Condition> conditions = LevelConditions();
  conditions[0].title = "M/V ORNEK - 120 M GENEL KARGO GEMISI - TAM YUKLU SEFER KOSULU, KIS";
  conditions.push_back({"/gemi/bozuk.tsk",
                        "",
                        {},
                        {},
                        0,
                        0,
                        0,
                        0,
                        "GOREV DOSYASI '/gemi/bozuk.tsk', SATIR 24: 'ABC' BULUNDU"});
  ComparisonWindow window(conditions);
  window.show();
  QApplication::processEvents();
  auto* table = window.findChild<QTableWidget*>("table");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->item(2, 0)->text(), "bozuk.tsk");
  EXPECT_EQ(table->item(2, 1)->text(),
            "HATA: GOREV DOSYASI '/gemi/bozuk.tsk', SATIR 24: 'ABC' BULUNDU");
  EXPECT_EQ(table->columnSpan(2, 1), table->columnCount() - 1);
  const int last = table->columnCount() - 1;
  EXPECT_LE(table->columnViewportPosition(last) + table->columnWidth(last),
            table->viewport()->width());
  EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
  for (int k = 0; k < table->columnCount(); ++k) {
    // Every header readable, but the titles' column, which takes what is left.
    if (k == 1) continue;
    for (const QString& line : table->horizontalHeaderItem(k)->text().split('\n')) {
      EXPECT_GE(table->columnWidth(k),
                table->horizontalHeader()->fontMetrics().horizontalAdvance(line))
          << line.toStdString();
    }
  }
  window.CopyPicture();
  EXPECT_TRUE(QApplication::clipboard()->text().endsWith(
      "\nbozuk.tsk\tHATA: GOREV DOSYASI '/gemi/bozuk.tsk', SATIR 24: 'ABC' BULUNDU\n"));
}

}  // namespace
}  // namespace tarvelonda
