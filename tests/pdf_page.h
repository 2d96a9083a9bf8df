// A PDF's first page as an image, drawn by poppler's pdftoppm, to look at
// what a saved or printed PDF shows.
#pragma once

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace tarvelonda {

// The page at 60 dpi; a null image when pdftoppm is missing or fails.
inline QImage PdfPage(const QString& pdf) {
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) return {};
  QProcess render;
  render.start(pdftoppm, {"-png", "-r", "60", "-singlefile", pdf, pdf + "-page"});
  if (!render.waitForFinished(30000) || render.exitCode() != 0) return {};
  return QImage(pdf + "-page.png");
}

// Whether any pixel has the curve's dark red.
inline bool ShowsCurveColour(const QImage& image, int step = 1) {
  for (int y = 0; y < image.height(); y += step) {
    for (int x = 0; x < image.width(); x += step) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 90 && c.green() < 60 && c.blue() < 60) return true;
    }
  }
  return false;
}

}  // namespace tarvelonda
