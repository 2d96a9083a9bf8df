#include "qt/qt_editor_preview.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <future>

#include "editor/preview_layout.h"
#include "qt/qt_screens.h"
#include "screens/window_screens.h"

namespace tarvelonda {

namespace {

// The canvas of the preview. A full-size task draws thousands of upright
// and level lines over each other (three sides of a box for each load, a
// bar for each station), and each line painted alone is thousands of
// single pixels blended one by one. Such lines, while they come one after
// the other in one colour, are gathered instead: each pixel keeps the part
// of the background that still shows through all of them (one minus its
// coverage by each, multiplied), and the colour is laid over that once.
// This is what painting them one by one gives, at a fraction of the cost.
// Everything else is painted as it comes, so the order stays as drawn.
class Gathering : public Canvas {
 public:
  Gathering(QPainter& painter, QSize device, double ratio)
      : painter_(painter), inner_(QtPainterCanvas(painter)), device_(device), ratio_(ratio) {}
  ~Gathering() override { Flush(); }
  void Fill(const Box& box, Rgb colour) override {
    Flush();
    inner_->Fill(box, colour);
  }
  void Line(double x1, double y1, double x2, double y2, Rgb colour, double width) override {
    if ((x1 != x2 && y1 != y2) || !clipped_) {
      Flush();
      inner_->Line(x1, y1, x2, y2, colour, width);
      return;
    }
    if (colour != colour_) Flush();
    colour_ = colour;
    // The line's outline, its round ends taken as square, in device
    // pixels and within the clip.
    const double h = width / 2;
    Gather((std::min(x1, x2) - h) * ratio_, (std::min(y1, y2) - h) * ratio_,
           (std::max(x1, x2) + h) * ratio_, (std::max(y1, y2) + h) * ratio_);
  }
  void Text(double x, double baseline, const std::string& utf8, const TextFace& face,
            Rgb colour) override {
    Flush();
    inner_->Text(x, baseline, utf8, face, colour);
  }
  TextMeasures Measures(const TextFace& face) override { return inner_->Measures(face); }
  double TextWidth(const std::string& utf8, const TextFace& face) override {
    return inner_->TextWidth(utf8, face);
  }
  void Clip(const Box& box) override {
    Flush();
    inner_->Clip(box);
    clip_ = {box.left * ratio_, box.top * ratio_, box.width * ratio_, box.height * ratio_};
    clipped_ = true;
  }
  void Unclip() override {
    Flush();
    inner_->Unclip();
    clipped_ = false;
  }

 private:
  // The part of each pixel that the rectangle covers takes its part off
  // what shows through.
  void Gather(double x0, double y0, double x1, double y1) {
    x0 = std::max({x0, clip_.left, 0.0});
    y0 = std::max({y0, clip_.top, 0.0});
    x1 = std::min({x1, clip_.right(), static_cast<double>(device_.width())});
    y1 = std::min({y1, clip_.bottom(), static_cast<double>(device_.height())});
    if (x0 >= x1 || y0 >= y1) return;
    if (through_.empty())
      through_.assign(static_cast<size_t>(device_.width()) * device_.height(), 1.0f);
    const int i0 = static_cast<int>(x0), i1 = static_cast<int>(std::ceil(x1)),
              j0 = static_cast<int>(y0), j1 = static_cast<int>(std::ceil(y1));
    touched_ = touched_.united(QRect(i0, j0, i1 - i0, j1 - j0));
    // Only the first and the last column can be partly covered.
    const double first = std::min(x1, i0 + 1.0) - x0, last = x1 - std::max(x0, i1 - 1.0);
    for (int j = j0; j < j1; ++j) {
      const double cy = std::min(y1, j + 1.0) - std::max(y0, static_cast<double>(j));
      float* row = &through_[static_cast<size_t>(j) * device_.width()];
      row[i0] *= static_cast<float>(1 - first * cy);
      if (i1 - i0 < 2) continue;
      const auto rest = static_cast<float>(1 - cy);
      for (int i = i0 + 1; i < i1 - 1; ++i) row[i] *= rest;
      row[i1 - 1] *= static_cast<float>(1 - last * cy);
    }
  }
  // Lays the gathered colour over the image where it was gathered.
  void Flush() {
    if (touched_.isEmpty()) return;
    QImage layer(touched_.size(), QImage::Format_ARGB32_Premultiplied);
    for (int j = 0; j < touched_.height(); ++j) {
      float* through =
          &through_[static_cast<size_t>(touched_.top() + j) * device_.width() + touched_.left()];
      auto* out = reinterpret_cast<QRgb*>(layer.scanLine(j));
      for (int i = 0; i < touched_.width(); ++i) {
        const float a = 1 - through[i];
        through[i] = 1;
        out[i] = qRgba(static_cast<int>(colour_.red * a + 0.5f),
                       static_cast<int>(colour_.green * a + 0.5f),
                       static_cast<int>(colour_.blue * a + 0.5f), static_cast<int>(255 * a + 0.5f));
      }
    }
    layer.setDevicePixelRatio(ratio_);
    painter_.drawImage(QPointF(touched_.left() / ratio_, touched_.top() / ratio_), layer);
    touched_ = {};
  }

  QPainter& painter_;
  std::unique_ptr<Canvas> inner_;
  const QSize device_;
  const double ratio_;
  Box clip_;
  bool clipped_ = false;
  Rgb colour_;
  std::vector<float> through_;  // of each device pixel, row by row
  QRect touched_;
};

}  // namespace

std::unique_ptr<Canvas> GatheringCanvas(QPainter& painter, QSize device, double ratio) {
  return std::make_unique<Gathering>(painter, device, ratio);
}

namespace {

// An image of the preview's size, opaque white or clear, with the window's dots
// per inch (the texts take the size they have in the window) and a painter
// on it with the window's font.
struct Part {
  QImage image;
  QPainter painter;
  std::unique_ptr<Canvas> canvas;
  PreviewAreas areas;
  Part(const PreviewFrame& frame, Qt::GlobalColor background)
      : image(frame.size * frame.ratio, background == Qt::transparent
                                            ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32) {
    image.setDevicePixelRatio(frame.ratio);
    image.setDotsPerMeterX(static_cast<int>(std::lround(frame.dpiX / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(frame.dpiY / 0.0254)));
    image.fill(background);
    painter.begin(&image);
    QFont font(frame.fontFamily);
    font.setPointSizeF(frame.fontPoints);
    painter.setFont(font);
    canvas = GatheringCanvas(painter, image.size(), frame.ratio);
    areas = LayOutPreview(*canvas, frame.size.width(), frame.size.height());
  }
  QImage Done() {
    canvas.reset();
    painter.end();
    return std::move(image);
  }
};

// The loads on white.
QImage PaintLoads(const Drawing* loads, const PreviewFrame& frame) {
  Part part(frame, Qt::white);
  if (loads) PaintDrawing(*part.canvas, *loads, part.areas.loads, 1);
  return part.Done();
}

// The curve, or why there is none, on a clear image.
QImage PaintCurve(const LiveResult& live, const PreviewFrame& frame) {
  Part part(frame, Qt::transparent);
  const Box& curve = part.areas.curve;
  if (live.curveDrawing) {
    PaintDrawing(*part.canvas, *live.curveDrawing, curve, 1);
  } else {
    part.painter.setPen(QColor(192, 0, 0));
    part.painter.drawText(
        QRectF(curve.left + 10, curve.top + 10, curve.width - 20, curve.height - 20),
        Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(NoCurveText(live)));
  }
  return part.Done();
}

QImage Combined(QImage loads, const QImage& curve) {
  QPainter(&loads).drawImage(QPointF(0, 0), curve);
  return loads;
}

}  // namespace

QImage PaintPreview(const LiveResult& live, const PreviewFrame& frame) {
  // The two parts side by side, on two threads.
  auto curve = std::async(std::launch::async, [&] { return PaintCurve(live, frame); });
  return Combined(PaintLoads(live.loadsDrawing.get(), frame), curve.get());
}

PaintedResult EvaluateAndPaint(const std::string& bytes, const PreviewFrame& frame) {
  std::future<QImage> loads;
  auto paintLoads = [&](std::shared_ptr<const Drawing> drawing) {
    loads = std::async(std::launch::async,
                       [drawing, &frame] { return PaintLoads(drawing.get(), frame); });
  };
  auto live = std::make_shared<const LiveResult>(EvaluateForm(bytes, true, paintLoads));
  QImage curve = PaintCurve(*live, frame);
  QImage painted = Combined(loads.valid() ? loads.get() : PaintLoads(nullptr, frame), curve);
  return {std::move(live), std::move(painted)};
}

PreviewWidget::PreviewWidget() {
  setMouseTracking(true);
  setMinimumSize(320, 240);
}

PreviewFrame PreviewWidget::Frame() const {
  return {size(),        devicePixelRatioF(), logicalDpiX(),
          logicalDpiY(), font().family(),     font().pointSizeF()};
}

void PreviewWidget::Show(std::shared_ptr<const LiveResult> live, QImage painted) {
  if (live == live_ && painted.cacheKey() == painted_.cacheKey()) return;
  live_ = std::move(live);
  painted_ = std::move(painted);
  update();
}

void PreviewWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const PreviewFrame frame = Frame();
  if (painted_.deviceIndependentSize() != QSizeF(frame.size) ||
      painted_.devicePixelRatio() != frame.ratio) {
    static const LiveResult none;
    painted_ = PaintPreview(live_ ? *live_ : none, frame);
  }
  p.drawImage(QPointF(0, 0), painted_);
  const auto canvas = QtPainterCanvas(p);
  areas_ = LayOutPreview(*canvas, width(), height());
  PaintStrip(*canvas, {readout.toStdString(), {}}, width(), 1);
  p.setPen(QColor(200, 200, 200));
  p.drawLine(QPointF(0, areas_.curve.top), QPointF(width(), areas_.curve.top));
}

void PreviewWidget::mouseMoveEvent(QMouseEvent* e) {
  readout = QString::fromStdString(
      PreviewReadout(live_.get(), areas_, e->position().x(), e->position().y()));
  update();
}

void PreviewWidget::leaveEvent(QEvent*) {
  readout.clear();
  update();
}

}  // namespace tarvelonda
