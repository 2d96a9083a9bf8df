// Painting with Qt (qt_canvas.cc): the canvas on any Qt paint device, and
// the drawings and pages on the windows, images, SVG and PDF files and
// printers.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

#include "draw/canvas.h"
#include "draw/drawing.h"
#include "draw/readout.h"

class QPainter;
class QPrinter;

namespace tarvelonda {

// Painting, on the windows, images, SVG and PDF files and printers.

// 8-bit text from the task file, for the screen.
QString ScreenText(const std::string& bytes);

// Where (x, y) of the scale lands in `area`, or false when the scale has
// no width or no height.
bool MapToArea(const UserScale& scale, double x, double y, const QRectF& area, QPointF& out);

// Paints the drawing so that its user scale spans `area`. `pixelScale` is
// the device's pixels per screen pixel: line widths are given in screen
// pixels, fonts in points (which the device's resolution turns into its
// pixels).
void RenderDrawing(QPainter& painter, const Drawing& drawing, const QRectF& area,
                   double pixelScale);

// A page (a picture, a comparison) as an image at full resolution; written
// as PNG, SVG or PDF by the path's extension (case ignored; throws Error
// for another extension or a file that cannot be written); printed.
QImage PageImage(const Page& page);
void SavePage(const Page& page, const std::filesystem::path& path);
void PrintPage(const Page& page, QPrinter& printer);

// The picture as an image at full resolution, whatever the window's size.
QImage PictureImage(const Drawing& drawing, const PictureText& text);

// Writes the picture as PNG, SVG or PDF, by the path's extension (case
// ignored). Throws Error for another extension or a file that cannot be
// written.
void SavePicture(const Drawing& drawing, const PictureText& text,
                 const std::filesystem::path& path);

// The canvas on a Qt painter, for the layouts free of Qt.
std::unique_ptr<Canvas> QtPainterCanvas(QPainter& painter);

// The picture on a printer's page.
void PrintPicture(const Drawing& drawing, const PictureText& text, QPrinter& printer);

}  // namespace tarvelonda
