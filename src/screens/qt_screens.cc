#include "screens/qt_screens.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "screens/display_text.h"

namespace tarvelonda {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kPromptWidthPixels = 460;
constexpr int kTitleBarMargin = 60;  // room for the title bar's buttons
constexpr int kFrameAllowance = 8;   // a window frame's usual width, each side

// A point in the window's client area for (x, y) in the given user scale,
// or false when the scale has no width or height.
bool Map(const UserScale& s, double x, double y, const QSizeF& area, QPointF& out) {
  const double px = (x - s.left) / (s.right - s.left) * area.width();
  const double py = (y - s.top) / (s.bottom - s.top) * area.height();
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  // Keep far-off points within what the paint engine handles well.
  constexpr double kLimit = 1e6;
  out = QPointF(std::clamp(px, -kLimit, kLimit), std::clamp(py, -kLimit, kLimit));
  return true;
}

}  // namespace

QColor PaletteColour(int index) {
  static const QColor kPalette[16] = {
      {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
      {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
      {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
  };
  return kPalette[index & 15];
}

int TwipsToPixels(int twips) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

QString ScreenText(const std::string& bytes) { return QString::fromStdString(DisplayText(bytes)); }

DrawingWindow::DrawingWindow(const QString& objectName, const QString& caption, int leftTwips,
                             int topTwips, int widthTwips, int heightTwips) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setAttribute(Qt::WA_OpaquePaintEvent);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
  move(origin + QPoint(TwipsToPixels(leftTwips), TwipsToPixels(topTwips)));
  resize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

void DrawingWindow::ClearRecord() {
  record_.clear();
  update();
}

void DrawingWindow::AddLine(float x1, float y1, float x2, float y2, int colour) {
  DrawnItem item;
  item.scale = scale_;
  item.x1 = x1, item.y1 = y1, item.x2 = x2, item.y2 = y2;
  item.colour = PaletteColour(colour);
  item.width = drawWidth_;
  record_.push_back(item);
  update();
}

void DrawingWindow::SetTextPosition(float x, float y) {
  textX_ = x;
  textY_ = y;
  textLine_ = 0;
}

void DrawingWindow::AddText(const QString& text) {
  DrawnItem item;
  item.scale = scale_;
  item.x1 = textX_, item.y1 = textY_;
  item.colour = foreColour_;
  item.text = text;
  item.fontName = fontName_;
  item.fontSize = fontSize_;
  item.lineIndex = textLine_++;
  record_.push_back(item);
  update();
}

void DrawingWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QSizeF area = size();
  for (const DrawnItem& item : record_) {
    QPointF a;
    if (!Map(item.scale, item.x1, item.y1, area, a)) continue;
    if (item.text.isNull()) {
      QPointF b;
      if (!Map(item.scale, item.x2, item.y2, area, b)) continue;
      QPen pen(item.colour, item.width, Qt::SolidLine, Qt::RoundCap);
      painter.setPen(pen);
      painter.drawLine(a, b);
    } else {
      QFont font(item.fontName.isEmpty() ? QApplication::font().family() : item.fontName);
      font.setPointSizeF(item.fontSize > 0 ? item.fontSize : 8);
      painter.setFont(font);
      painter.setPen(item.colour);
      const QFontMetricsF metrics(font);
      painter.drawText(a + QPointF(0, metrics.ascent() + item.lineIndex * metrics.lineSpacing()),
                       item.text);
    }
  }
}

PromptDialog::PromptDialog(const QString& prompt, const QString& title, const QString& defaultText,
                           QWidget* parent)
    : QDialog(parent) {
  setObjectName("PromptDialog");
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);

  // The step prompts carry the load's data in the title. The dialog grows
  // to show it in the title bar, but never beyond the screen; a title that
  // does not fit there is also shown whole inside the dialog, wrapped.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Room for a window frame of the usual size on either side.
  const int screenWidth = (screen ? screen->availableGeometry().width() : 1024) - 2 * kFrameAllowance;
  const int titleWidth = QFontMetrics(font()).horizontalAdvance(title) + 2 * kTitleBarMargin;
  const int width = std::clamp(titleWidth, std::min(kPromptWidthPixels, screenWidth), screenWidth);
  if (titleWidth > width) {
    auto* full = new QPlainTextEdit(title, this);
    full->setObjectName("title");
    full->setReadOnly(true);
    full->setFrameShape(QFrame::NoFrame);
    full->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    full->viewport()->setAutoFillBackground(false);
    full->setFocusPolicy(Qt::NoFocus);
    // As many lines as the wrapped title needs, up to six; a longer title
    // scrolls.
    const QFontMetrics metrics(full->font());
    const int textWidth = std::max(1, width - 4 * kFrameAllowance);
    const int lines = std::clamp(metrics.horizontalAdvance(title) / textWidth + 1, 1, 6);
    full->setFixedHeight(metrics.lineSpacing() * lines +
                         2 * static_cast<int>(full->document()->documentMargin()) + 2);
    layout->addWidget(full);
  }
  auto* label = new QLabel(prompt, this);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  layout->addWidget(label);
  field_ = new QLineEdit(defaultText, this);
  field_->setObjectName("answer");
  layout->addWidget(field_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("Tamam");
  buttons->button(QDialogButtonBox::Cancel)->setText("Vazgec");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setFixedWidth(width);
  field_->selectAll();
  field_->setFocus();
}

QString PromptDialog::Answer() const { return field_->text(); }

QtScreens::QtScreens() = default;
QtScreens::~QtScreens() = default;

DrawingWindow& QtScreens::Get(Window w) {
  if (w == Window::Form1_Tarvelonda) {
    if (!form1_) {
      form1_ = std::make_unique<DrawingWindow>("Form1_Tarvelonda", "Form1", 252, 696, 10956, 7620);
    }
    return *form1_;
  }
  if (!form2_) {
    form2_ = std::make_unique<DrawingWindow>("Form2_GRAFIK", QString::fromUtf8("Grafik Çizim"), 240,
                                             1932, 12012, 7824);
  }
  return *form2_;
}

void QtScreens::Show(Window w) {
  DrawingWindow& win = Get(w);
  win.show();
  win.raise();
  lastShown_ = &win;
}
void QtScreens::Clear(Window w) { Get(w).ClearRecord(); }
void QtScreens::SetUserScale(Window w, double left, double top, double right, double bottom) {
  Get(w).SetScale({left, top, right, bottom});
}
void QtScreens::SetDrawWidth(Window w, int pixels) { Get(w).SetDrawWidth(pixels); }
void QtScreens::SetForeColour(Window w, int colour) { Get(w).SetForeColour(colour); }
void QtScreens::SetFontName(Window w, const std::string& name) {
  Get(w).SetFontName(ScreenText(name));
}
void QtScreens::SetFontSize(Window w, double points) { Get(w).SetFontSize(points); }
void QtScreens::DrawLine(Window w, float x1, float y1, float x2, float y2, int colour) {
  Get(w).AddLine(x1, y1, x2, y2, colour);
}
void QtScreens::SetCaption(Window w, const std::string& text) {
  Get(w).setWindowTitle(ScreenText(text));
}
void QtScreens::SetTextPosition(Window w, float x, float y) { Get(w).SetTextPosition(x, y); }
void QtScreens::PrintText(Window w, const std::string& text) { Get(w).AddText(ScreenText(text)); }

std::string QtScreens::AskText(const std::string& prompt, const std::string& title,
                               const std::string& defaultText, int left, int top) {
  QWidget* parent = lastShown_ && lastShown_->isVisible() ? lastShown_ : nullptr;
  PromptDialog dialog(ScreenText(prompt), ScreenText(title), ScreenText(defaultText), parent);
  dialog.adjustSize();
  // The frame's size is known once the platform window exists (where the
  // platform knows it at all before showing).
  dialog.winId();
  const QMargins frame = dialog.windowHandle() ? dialog.windowHandle()->frameMargins() : QMargins();
  const QSize outer = dialog.size().grownBy(frame);
  // Placed from the screen's upper left corner, but kept on the screen.
  const QScreen* screen = QGuiApplication::primaryScreen();
  QPoint at(TwipsToPixels(left), TwipsToPixels(top));
  if (screen) {
    const QRect avail = screen->availableGeometry();
    at += screen->geometry().topLeft();
    at.setX(std::clamp(at.x(), avail.left(),
                       std::max(avail.left(), avail.left() + avail.width() - outer.width())));
    at.setY(std::clamp(at.y(), avail.top(),
                       std::max(avail.top(), avail.top() + avail.height() - outer.height())));
  }
  dialog.move(at);
  if (dialog.exec() != QDialog::Accepted) return "";
  return dialog.Answer().toStdString();
}

void QtScreens::ReportError(const std::string& message) {
  QWidget* parent = lastShown_ && lastShown_->isVisible() ? lastShown_ : nullptr;
  QMessageBox box(QMessageBox::Critical, "TARVELONDA - HATA", ScreenText(message), QMessageBox::Ok,
                  parent);
  box.setObjectName("ErrorReport");
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace tarvelonda
