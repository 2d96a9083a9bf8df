/*
 * Implements the Canvas over a QPainter and uses it to paint drawings into widget areas and pages
 * into images, PDF files and printers. Each entry wraps its painter in a QtCanvas and passes the
 * device's pixels per screen pixel: 2 for images, resolution / 96 for PDF and printers. The same
 * page code then fits every device. SavePage paints into memory and writes the file only at the
 * end. SVG comes from the page's own text, not from painting.
 */
#include "qt/qt_canvas.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/format.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "draw/canvas.h"
#include "draw/comparison.h"
#include "draw/display_text.h"
#include "draw/picture_formats.h"

namespace tarvelonda {

namespace {

// Image pictures are drawn at this many device pixels per screen pixel.
constexpr double kImageScale = 2;

// An empty family falls back to the application's font. The size is in points, so each device's
// resolution decides its pixel height.
QFont Font(const TextFace& face) {
  QFont font(face.family.empty() ? QGuiApplication::font().family()
                                 : QString::fromStdString(face.family));
  font.setPointSizeF(face.points);
  font.setBold(face.bold);
  return font;
}

QColor ToQColor(Rgb c) { return QColor(c.red, c.green, c.blue); }

// The canvas on any Qt paint device: the windows, images, SVG and PDF
// files, printers.
class QtCanvas : public Canvas {
 public:
  explicit QtCanvas(QPainter& painter) : painter_(painter) {
    // Smooth edges for lines and glyphs on every device.
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
  }
  void Fill(const Box& b, Rgb colour) override {
    painter_.fillRect(QRectF(b.left, b.top, b.width, b.height), ToQColor(colour));
  }
  void Line(double x1, double y1, double x2, double y2, Rgb colour, double width) override {
    painter_.setPen(QPen(ToQColor(colour), width, Qt::SolidLine, Qt::RoundCap));
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  }
  void Text(double x, double baseline, const std::string& utf8, const TextFace& face,
            Rgb colour) override {
    painter_.setFont(Font(face));
    painter_.setPen(ToQColor(colour));
    painter_.drawText(QPointF(x, baseline), QString::fromStdString(utf8));
  }
  TextMeasures Measures(const TextFace& face) override {
    // Measured against the painter's device, so the figures are in the same pixels that Text
    // paints in, e.g. larger on a 300 dpi PDF than on screen.
    const QFontMetricsF m(Font(face), painter_.device());
    return {m.ascent(), m.descent(), m.lineSpacing()};
  }
  double TextWidth(const std::string& utf8, const TextFace& face) override {
    return QFontMetricsF(Font(face), painter_.device())
        .horizontalAdvance(QString::fromStdString(utf8));
  }
  void Clip(const Box& b) override {
    // Saving first lets Unclip's restore drop the clip. Each Clip needs one Unclip, and a restore
    // also undoes pen and font changes made since.
    painter_.save();
    painter_.setClipRect(QRectF(b.left, b.top, b.width, b.height));
  }
  void Unclip() override { painter_.restore(); }

 private:
  QPainter& painter_;
};

Box ToBox(const QRectF& r) { return {r.left(), r.top(), r.width(), r.height()}; }

}  // namespace

// The canvas keeps only a reference, so the painter must outlive it.
std::unique_ptr<Canvas> QtPainterCanvas(QPainter& painter) {
  return std::make_unique<QtCanvas>(painter);
}

QString ScreenText(const std::string& bytes) { return QString::fromStdString(DisplayText(bytes)); }

// `out` is left untouched when mapping fails.
bool MapToArea(const UserScale& s, double x, double y, const QRectF& area, QPointF& out) {
  double px = 0, py = 0;
  if (!MapToBox(s, x, y, ToBox(area), px, py)) return false;
  out = QPointF(px, py);
  return true;
}

void RenderDrawing(QPainter& painter, const Drawing& drawing, const QRectF& area,
                   double pixelScale) {
  // Save and restore keep the pen, font and clip set while painting from leaking into the caller's
  // painter.
  painter.save();
  QtCanvas canvas(painter);
  PaintDrawing(canvas, drawing, ToBox(area), pixelScale);
  painter.restore();
}

QImage PageImage(const Page& page) {
  // The image holds kImageScale device pixels for each page pixel in both directions.
  const QSize size(static_cast<int>(kPicturePageWidth * kImageScale),
                   static_cast<int>(kPicturePageHeight * kImageScale));
  QImage image(size, QImage::Format_RGB32);
  // Points become pixels at the screen's 96 dpi times the image's scale.
  const int dotsPerMeter = static_cast<int>(std::lround(96 * kImageScale / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  // The image starts uninitialised, so the page's background is set white.
  image.fill(Qt::white);
  QPainter painter(&image);
  QtCanvas canvas(painter);
  page.paint(canvas, {0, 0, double(size.width()), double(size.height())}, kImageScale);
  return image;
}

void SavePage(const Page& page, const std::filesystem::path& path) {
  // A null format means the extension is none of those known.
  const PictureFormat* format = PictureFormatFor(PathUtf8(path.extension()));
  const std::string name = PathUtf8(path);
  if (!format) {
    throw Error("RESIM '" + name + "' YAZILAMADI: UZANTI .png, .svg YA DA .pdf OLMALI");
  }
  // Painted in memory first, then written in one go, so that a file that
  // cannot be written says why.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const std::string kind = format->name;
  if (kind == "png") {
    if (!PageImage(page).save(&buffer, "PNG")) throw Error("RESIM '" + name + "' CIZILEMEDI");
  } else if (kind == "svg") {
    // Written by the program itself, as in the builds without windows.
    bytes = QByteArray::fromStdString(page.svg());
  } else {
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(ScreenText(page.title));
    pdf.setCreator("tarvelonda");
    QPainter painter;
    if (!painter.begin(&pdf)) throw Error("RESIM '" + name + "' CIZILEMEDI");
    // The paintable area inside the 10 mm margins, in the writer's 300 dpi pixels.
    const QRect area = pdf.pageLayout().paintRectPixels(pdf.resolution());
    {
      QtCanvas canvas(painter);
      // 300 / 96 = 3.125 device pixels per screen pixel.
      page.paint(canvas, {0, 0, double(area.width()), double(area.height())}, 300.0 / 96);
    }
    // A failed end means the PDF is not complete, so nothing is written.
    if (!painter.end()) throw Error("RESIM '" + name + "' CIZILEMEDI");
  }
  // The file is written only after painting succeeded, so an unknown extension or a failed paint
  // leaves no file behind.
  WriteWholeFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                 "RESIM");
}

void PrintPage(const Page& page, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) throw Error("YAZICIYA GONDERILEMEDI");
  const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  {
    QtCanvas canvas(painter);
    // The printer's resolution over 96, e.g. 6.25 at 600 dpi.
    page.paint(canvas, {0, 0, area.width(), area.height()}, printer.resolution() / 96.0);
  }
  painter.end();
}

QImage PictureImage(const Drawing& drawing, const PictureText& text) {
  // The three picture entries build the picture's page and hand it to the page functions.
  return PageImage(PicturePage(drawing, text));
}

void SavePicture(const Drawing& drawing, const PictureText& text,
                 const std::filesystem::path& path) {
  SavePage(PicturePage(drawing, text), path);
}

void PrintPicture(const Drawing& drawing, const PictureText& text, QPrinter& printer) {
  PrintPage(PicturePage(drawing, text), printer);
}

}  // namespace tarvelonda
