// The editor's preview: the two windows of a run in one, the loads as the
// input check draws them above and the corrected curve below, with the
// same readout under the pointer as the windows have. The drawings are
// painted into an image where the result is calculated, off the interface
// thread; the window only shows that image.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <memory>

#include "draw/canvas.h"
#include "editor/live_result.h"
#include "editor/preview_layout.h"

namespace tarvelonda {

// What the drawings are painted for: the preview's size in screen pixels,
// its device pixels per screen pixel, its dots per inch and its font.
struct PreviewFrame {
  QSize size;
  double ratio = 1;
  int dpiX = 96, dpiY = 96;
  QString fontFamily;
  double fontPoints = 9;
};

// A canvas on `painter`, whose device is `device` pixels at `ratio` device
// pixels per screen pixel, that paints level and upright lines of one
// colour that follow each other all at once, with the pixels painting them
// one by one would give (up to rounding). Everything else it paints as
// QtPainterCanvas does; all is painted when the clip is lifted.
std::unique_ptr<Canvas> GatheringCanvas(QPainter& painter, QSize device, double ratio);

// The preview of `live` as the window shows it, without the readout: the
// drawings below the readout's strip and, where the curve would be, why
// there is none. Free of any widget, so that it runs on any thread.
QImage PaintPreview(const LiveResult& live, const PreviewFrame& frame);

// The live result of the form's bytes (EvaluateForm, with the centre
// check) and its preview as PaintPreview paints it; the loads are painted
// while the curve is drawn.
struct PaintedResult {
  std::shared_ptr<const LiveResult> live;
  QImage painted;
};
PaintedResult EvaluateAndPaint(const std::string& bytes, const PreviewFrame& frame);

class PreviewWidget : public QWidget {
 public:
  PreviewWidget();
  PreviewFrame Frame() const;
  // Shows `live`, whose drawings `painted` holds as PaintPreview paints
  // them (painted anew here when it is null or the window's size has
  // changed since). Shown again, the same is not painted again.
  void Show(std::shared_ptr<const LiveResult> live, QImage painted);
  QString readout;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent*) override;

 private:
  std::shared_ptr<const LiveResult> live_;
  QImage painted_;
  PreviewAreas areas_;
};

}  // namespace tarvelonda
