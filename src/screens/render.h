// Painting a window's drawing on any Qt paint device, at any size: the
// window itself, an image, an SVG generator, a PDF writer or a printer.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <filesystem>
#include <string>

#include "screens/drawing.h"
#include "screens/readout.h"

class QPainter;
class QPrinter;

namespace tarvelonda {

// The standard 16-colour palette.
QColor PaletteColour(int index);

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

// A picture that says what it shows: the header lines above the drawing,
// the footer below it, on a white page.
void RenderPicture(QPainter& painter, const Drawing& drawing, const PictureText& text,
                   const QRectF& page, double pixelScale);

// The picture as an image at full resolution, whatever the window's size.
QImage PictureImage(const Drawing& drawing, const PictureText& text);

// Writes the picture as PNG, SVG or PDF, by the path's extension (case
// ignored). Throws Error for another extension or a file that cannot be
// written.
void SavePicture(const Drawing& drawing, const PictureText& text, const std::filesystem::path& path);

// The picture on a printer's page.
void PrintPicture(const Drawing& drawing, const PictureText& text, QPrinter& printer);

}  // namespace tarvelonda
