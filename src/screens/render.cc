/*
 * Paints a drawing on any QPainter device with a header, a footer and, when there is an x unit,
 * numbered axes, and saves or prints that picture. SavePicture picks the format from the path's
 * extension and paints into an in-memory buffer: PNG through PictureImage, or an SVG generator or
 * a PDF writer. Each route, and PrintPicture, calls RenderPicture. RenderPicture lays out the page
 * with LayOut, draws the texts, the axes and a frame, and then calls RenderDrawing. RenderDrawing
 * maps each item through MapToArea and cuts lines with ClipSegment. The caller's pixelScale turns
 * screen-pixel sizes into device pixels: 2 for images, 1 for SVG, 300/96 for PDF and the printer's
 * resolution over 96.
 */
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/format.h"
#include "base/output_file.h"
#include "screens/comparison.h"
#include "screens/display_text.h"
#include "screens/picture_formats.h"
#include "screens/qt_screens.h"

namespace tarvelonda {

namespace {

// A saved picture's drawing area, in screen pixels: about twice a window,
// the same whatever the window's size.
constexpr double kPictureWidth = 1600;
// PictureImage and the SVG size add two margins to each side and a further 120 pixels to the
// height, giving room for the header and footer.
constexpr double kPictureHeight = 1000;
// Image pictures are drawn at this many device pixels per screen pixel.
constexpr double kImageScale = 2;

// The text sizes are in points and the margin is in screen pixels; LayOut multiplies the margin by
// pixelScale, so the page keeps the same proportions on every device.
constexpr double kHeaderPoints = 11;
constexpr double kFooterPoints = 9;
constexpr double kMarginPixels = 24;

// An empty name falls back to the application's default font family, and a size of zero or less
// becomes 8 points.
QFont TextFont(const std::string& name, double points) {
  QFont font(name.empty() ? QGuiApplication::font().family() : ScreenText(name));
  font.setPointSizeF(points > 0 ? points : 8);
  return font;
}

// The page's layout for a picture: margins, header lines, drawing, footer,
// all in device pixels.
struct Layout {
  QRectF drawing;
  std::vector<QPointF> headerBaselines;
  QPointF footerBaseline;
};

// Moves y down the page. Each header line gets a baseline one ascent below y, and y then advances
// by one line spacing. A half-margin gap follows, and the drawing fills the space down to half a
// margin above the footer. For example, on a 1000-pixel page with margin 24, no header lines and a
// 12-pixel footer, y is 36 and footerTop is 964, so the drawing is 916 high.
Layout LayOut(const QRectF& page, const PictureText& text, const QFontMetricsF& header,
              const QFontMetricsF& footer, const QFontMetricsF& ticks, double pixelScale) {
  Layout layout;
  const double margin = kMarginPixels * pixelScale;
  double y = page.top() + margin;
  for (size_t i = 0; i < text.header.size(); ++i) {
    layout.headerBaselines.push_back(QPointF(page.left() + margin, y + header.ascent()));
    y += header.lineSpacing();
  }
  y += margin / 2;
  const double footerTop = page.bottom() - margin - footer.height();
  layout.drawing =
      QRectF(page.left() + margin, y, page.width() - 2 * margin, footerTop - margin / 2 - y);
  // Axes are laid out only when there is an x unit; RenderPicture uses the same test before it
  // calls PaintAxes, so the space made here is the space the axes use.
  if (!text.xUnit.empty()) {
    // Room for the numbers of the axes: left of the drawing and, with the
    // unit, below it; the unit of the values above it.
    const double left = ticks.horizontalAdvance("-00000.0") + 8 * pixelScale;
    layout.drawing.adjust(left, ticks.lineSpacing(), 0, -2.5 * ticks.lineSpacing());
  }
  layout.footerBaseline = QPointF(page.left() + margin, footerTop + footer.ascent());
  return layout;
}

// Cuts the segment a-b to the part inside `r` (Liang-Barsky); false when
// none of it is inside. Every device then shows the same part of a line,
// whether or not it clips by itself (an SVG file does not).
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  // Treats the segment as a + t*(b-a) with t from 0 to 1, and tightens t0 and t1 against each
  // edge. Take a=(-10,5), b=(10,5) and r from 0 to 100: the left edge gives t=0.5, so a becomes
  // (0,5) and b stays (10,5).
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this edge lies wholly outside it when q is negative, and is otherwise
    // unaffected by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the line enters across this edge, which raises t0; a positive p means it
    // leaves, which lowers t1. The segment is empty once t0 would pass t1.
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  // Both ends are taken from the unchanged start, because a is overwritten first.
  const QPointF start = a;
  a = start + QPointF(dx, dy) * t0;
  b = start + QPointF(dx, dy) * t1;
  return true;
}

// Ticks at round numbers of the user scale, with their numbers and units
// outside the drawing, and a light grid behind it.
void PaintAxes(QPainter& painter, const UserScale& scale, const PictureText& text,
               const QRectF& area, const QFontMetricsF& metrics, double pixelScale) {
  // save and restore keep this function's font and pens from reaching the drawing painted after
  // it.
  painter.save();
  // This is the same face as tickMetrics in RenderPicture, so the measured label widths match the
  // text that is drawn.
  painter.setFont(TextFont("", kFooterPoints));
  const QPen grid(QColor(232, 232, 232), pixelScale);
  const QPen ink(QColor(60, 60, 60), pixelScale);
  // Ticks span from the smaller to the larger bound, whichever way the scale runs. The calls to
  // NiceTicks ask with 10 for x and 6 for y.
  const Ticks xs =
      NiceTicks(std::min(scale.left, scale.right), std::max(scale.left, scale.right), 10);
  const Ticks ys =
      NiceTicks(std::min(scale.bottom, scale.top), std::max(scale.bottom, scale.top), 6);
  for (double v : xs.values) {
    QPointF at;
    // Only the x of the mapped point is used. Ticks are skipped when the scale has no width or
    // height.
    if (!MapToArea(scale, v, scale.bottom, area, at)) continue;
    painter.setPen(grid);
    painter.drawLine(QPointF(at.x(), area.top()), QPointF(at.x(), area.bottom()));
    painter.setPen(ink);
    painter.drawLine(QPointF(at.x(), area.bottom()),
                     QPointF(at.x(), area.bottom() + 4 * pixelScale));
    // The label is centred under its tick, 5 scaled pixels below the drawing.
    const QString label = QString::fromStdString(TickLabel(v, xs.decimals));
    painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(label) / 2,
                             area.bottom() + 5 * pixelScale + metrics.ascent()),
                     label);
  }
  for (double v : ys.values) {
    QPointF at;
    if (!MapToArea(scale, scale.left, v, area, at)) continue;
    painter.setPen(grid);
    painter.drawLine(QPointF(area.left(), at.y()), QPointF(area.right(), at.y()));
    painter.setPen(ink);
    painter.drawLine(QPointF(area.left() - 4 * pixelScale, at.y()), QPointF(area.left(), at.y()));
    const QString label = QString::fromStdString(TickLabel(v, ys.decimals));
    // Half of ascent minus descent centres the digits on the grid line.
    painter.drawText(QPointF(area.left() - 6 * pixelScale - metrics.horizontalAdvance(label),
                             at.y() + (metrics.ascent() - metrics.descent()) / 2),
                     label);
  }
  const QString xUnit = ScreenText(text.xUnit), yUnit = ScreenText(text.yUnit);
  // The x unit sits centred one line below the tick numbers, and the y unit sits above the
  // drawing's top left corner.
  painter.drawText(
      QPointF(area.center().x() - metrics.horizontalAdvance(xUnit) / 2,
              area.bottom() + 6 * pixelScale + metrics.lineSpacing() + metrics.ascent()),
      xUnit);
  painter.drawText(QPointF(area.left() - metrics.horizontalAdvance(yUnit) / 2,
                           area.top() - metrics.descent() - 2 * pixelScale),
                   yUnit);
  painter.restore();
}

}  // namespace

// The & 15 keeps any index inside the table, so 17 gives entry 1.
QColor PaletteColour(int index) {
  static const QColor kPalette[16] = {
      {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
      {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
      {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
  };
  return kPalette[index & 15];
}

QString ScreenText(const std::string& bytes) { return QString::fromStdString(DisplayText(bytes)); }

// The map is linear: left goes to the area's left edge and top to its top edge. With left 0, right
// 40, top 10, bottom 0 and a 400 by 100 area, (20, 5) lands at (200, 50). A zero span divides by
// zero, and isfinite rejects the result.
bool MapToArea(const UserScale& s, double x, double y, const QRectF& area, QPointF& out) {
  const double px = (x - s.left) / (s.right - s.left) * area.width();
  const double py = (y - s.top) / (s.bottom - s.top) * area.height();
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  // Keep far-off points within what the paint engines handle well.
  const double limit = 1e6 + std::max(area.width(), area.height());
  out = area.topLeft() + QPointF(std::clamp(px, -limit, limit), std::clamp(py, -limit, limit));
  return true;
}

// Besides the painter's clip rectangle, each line is cut by ClipSegment. Items whose points cannot
// be mapped are skipped.
void RenderDrawing(QPainter& painter, const Drawing& drawing, const QRectF& area,
                   double pixelScale) {
  painter.save();
  painter.setClipRect(area);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const DrawnItem& item : drawing.items()) {
    QPointF a;
    if (!MapToArea(item.scale, item.x1, item.y1, area, a)) continue;
    if (!item.isText) {
      QPointF b;
      if (!MapToArea(item.scale, item.x2, item.y2, area, b)) continue;
      if (!ClipSegment(a, b, area)) continue;
      // Line widths are in screen pixels, so they are multiplied by pixelScale.
      painter.setPen(
          QPen(PaletteColour(item.colour), item.width * pixelScale, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(a, b);
    } else {
      // The text's upper left corner stands at its position.
      const QFont font = TextFont(item.fontName, item.fontSize);
      painter.setFont(font);
      painter.setPen(PaletteColour(item.colour));
      // Measuring against the painter's device converts points at that device's resolution, which
      // is why PictureImage sets its dots per metre.
      const QFontMetricsF metrics(font, painter.device());
      const QString shown = ScreenText(item.text);
      // Each lineIndex moves the text down by one line spacing from its mapped position.
      const QPointF corner = a + QPointF(0, item.lineIndex * metrics.lineSpacing());
      // A text is shown only where it lies wholly inside the drawing, so
      // that every device shows the same texts.
      if (!area.contains(
              QRectF(corner, QSizeF(metrics.horizontalAdvance(shown), metrics.height())))) {
        continue;
      }
      // drawText takes a baseline, so adding the ascent puts the top of the text at the corner.
      painter.drawText(corner + QPointF(0, metrics.ascent()), shown);
    }
  }
  painter.restore();
}

// Paint order matters: white page, header, footer, axes with their grid, frame, then the drawing
// on top, so the grid stays behind.
void RenderPicture(QPainter& painter, const Drawing& drawing, const PictureText& text,
                   const QRectF& page, double pixelScale) {
  painter.fillRect(page, Qt::white);
  const QFont header = TextFont("", kHeaderPoints);
  const QFont footer = TextFont("", kFooterPoints);
  const QFontMetricsF headerMetrics(header, painter.device());
  const QFontMetricsF footerMetrics(footer, painter.device());
  const QFont tickFont = TextFont("", kFooterPoints);
  const QFontMetricsF tickMetrics(tickFont, painter.device());
  const Layout layout = LayOut(page, text, headerMetrics, footerMetrics, tickMetrics, pixelScale);
  painter.setPen(Qt::black);
  painter.setFont(header);
  for (size_t i = 0; i < text.header.size(); ++i) {
    // LayOut made exactly one baseline per header line, so the index matches.
    painter.drawText(layout.headerBaselines[i], ScreenText(text.header[i]));
  }
  painter.setFont(footer);
  painter.drawText(layout.footerBaseline, ScreenText(text.footer));
  if (!text.xUnit.empty())
    PaintAxes(painter, drawing.scale(), text, layout.drawing, tickMetrics, pixelScale);
  painter.setPen(QPen(QColor(192, 192, 192), pixelScale));
  painter.drawRect(layout.drawing);
  RenderDrawing(painter, drawing, layout.drawing, pixelScale);
}

// The image is (1600+48)*2 = 3296 pixels wide and (1000+48+120)*2 = 2336 pixels high.
QImage PictureImage(const Drawing& drawing, const PictureText& text) {
  const double margin = 2 * kMarginPixels;
  const QSize size(static_cast<int>((kPictureWidth + margin) * kImageScale),
                   static_cast<int>((kPictureHeight + margin + 120) * kImageScale));
  QImage image(size, QImage::Format_RGB32);
  // Points become pixels at the screen's 96 dpi times the image's scale.
  const int dotsPerMeter = static_cast<int>(std::lround(96 * kImageScale / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderPicture(painter, drawing, text, QRectF(QPointF(0, 0), QSizeF(size)), kImageScale);
  return image;
}

// An extension with no format throws before anything is painted. Among known formats, any name
// other than png or svg takes the PDF branch.
void SavePicture(const Drawing& drawing, const PictureText& text,
                 const std::filesystem::path& path) {
  const PictureFormat* format = PictureFormatFor(path.extension().string());
  const std::string name = path.string();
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
    // The image is painted in full first and then encoded as PNG into the buffer.
    if (!PictureImage(drawing, text).save(&buffer, "PNG")) {
      throw Error("RESIM '" + name + "' CIZILEMEDI");
    }
  } else if (kind == "svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The SVG page is 1648 by 1168 at pixelScale 1 and 96 dpi, so points turn into pixels as they
    // do on screen.
    const QSize size(static_cast<int>(kPictureWidth + 2 * kMarginPixels),
                     static_cast<int>(kPictureHeight + 2 * kMarginPixels + 120));
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    // The picture's words are its header; a title element would only
    // repeat them (or say "Qt SVG Document").
    svg.setTitle("");
    QPainter painter;
    if (!painter.begin(&svg)) throw Error("RESIM '" + name + "' CIZILEMEDI");
    RenderPicture(painter, drawing, text, QRectF(QPointF(0, 0), QSizeF(size)), 1);
    if (!painter.end()) throw Error("RESIM '" + name + "' CIZILEMEDI");
  } else {
    // The PDF page is A4 landscape with 10 mm margins at 300 dpi. It is painted across the page
    // layout's paint rectangle in device pixels, at 300/96 = 3.125 device pixels per screen pixel.
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(300);
    // The document title is the first header line, or empty text when there is no header.
    pdf.setTitle(ScreenText(text.header.empty() ? "" : text.header.front()));
    pdf.setCreator("tarvelonda");
    QPainter painter;
    if (!painter.begin(&pdf)) throw Error("RESIM '" + name + "' CIZILEMEDI");
    const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    RenderPicture(painter, drawing, text, QRectF(QPointF(0, 0), QSizeF(page.size())), 300.0 / 96);
    if (!painter.end()) throw Error("RESIM '" + name + "' CIZILEMEDI");
  }
  // The whole buffer goes to the path in a single call.
  WriteWholeFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                 "RESIM");
}

// pixelScale follows the printer's resolution, so a 600 dpi printer gives 6.25.
void PrintPicture(const Drawing& drawing, const PictureText& text, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) throw Error("YAZICIYA GONDERILEMEDI");
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  RenderPicture(painter, drawing, text, QRectF(QPointF(0, 0), page.size()),
                printer.resolution() / 96.0);
  painter.end();
}

}  // namespace tarvelonda
