// The editor's preview painted off the screen, on Qt's offscreen platform.
#include "qt/qt_editor_preview.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "qt/qt_screens.h"

namespace tarvelonda {
namespace {

// Loads as the input check draws them, hundreds of boxes over each other,
// then a few boxes in red over them; a slanted line, lines two pixels
// wide, a line running out of the area on both sides, and a text.
Drawing ManyBoxes() {
  Drawing d;
  d.SetScale({-10, 120, 130, -10});
  d.SetDrawWidth(1);
  auto box = [&](float a, float b, float w, int colour) {
    d.AddLine(a, 0, a, w, colour);
    d.AddLine(a, w, b, w, colour);
    d.AddLine(b, w, b, 0, colour);
  };
  for (int k = 0; k < 400; ++k) {
    const auto a = static_cast<float>(k % 37) * 1.3f;
    box(a, a + 20.0f + static_cast<float>(k % 50), 1.0f + static_cast<float>(k) * 0.27f, 5);
  }
  d.AddLine(0, 0, 110, 95, 9);
  for (int k = 0; k < 12; ++k) box(k * 7.7f, k * 7.7f + 15, 40.0f + k * 3.1f, 12);
  d.SetDrawWidth(2);
  d.AddLine(-40, 60, 170, 60, 2);
  d.AddLine(3.3f, -20, 3.3f, 140, 1);
  d.SetTextPosition(5, 115);
  d.AddText("AP");
  return d;
}

QImage White(QSize screen, double ratio) {
  QImage image(screen * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  return image;
}

// Gathered, the lines give the pixels that painting them one by one gives,
// in the order drawn and within the area, at any device pixel ratio.
TEST(PreviewCanvas, GatheredLinesPaintWhatLineByLineDoes) {
  const Drawing drawing = ManyBoxes();
  const QSize screen(300, 220);
  for (const double ratio : {1.0, 1.5, 2.0}) {
    for (const QRectF area : {QRectF(0, 0, 300, 220), QRectF(20.5, 30.25, 230.3, 150.6)}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", area at " << area.x());
      QImage alone = White(screen, ratio);
      {
        QPainter p(&alone);
        RenderDrawing(p, drawing, area, 1);
      }
      QImage gathered = White(screen, ratio);
      {
        QPainter p(&gathered);
        const auto canvas = GatheringCanvas(p, gathered.size(), ratio);
        PaintDrawing(*canvas, drawing, {area.x(), area.y(), area.width(), area.height()}, 1);
      }
      int painted = 0, differ = 0;
      for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
          const QColor a = alone.pixelColor(x, y), b = gathered.pixelColor(x, y);
          if (a != QColor(Qt::white)) ++painted;
          const int most = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                     std::abs(a.blue() - b.blue())});
          if (most > 40) ++differ;
        }
      }
      EXPECT_GT(painted, alone.width() * alone.height() / 10);
      // Antialiased edges round a little otherwise.
      EXPECT_LT(differ, painted / 200) << differ << " of " << painted << " pixels differ";
    }
  }
}

}  // namespace
}  // namespace tarvelonda
