// The real windows and dialog, on Qt's offscreen platform.
#include "screens/qt_screens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace tarvelonda {
namespace {

// Where (x, y) of the scale lands in a client area of the given size.
QPoint At(const UserScale& s, double x, double y, QSize area) {
  // Linear map from the scale to pixels, truncated toward zero; a bottom below the top turns y
  // upward. With scale {-10, 100, 110, -20} and a 400×300 area, (25, 50) gives x = 35/120·400 =
  // 116 and y = (-50)/(-120)·300 = 125.
  return QPoint(static_cast<int>((x - s.left) / (s.right - s.left) * area.width()),
                static_cast<int>((y - s.top) / (s.bottom - s.top) * area.height()));
}

// The grab can be at the device pixel ratio, so widget coordinates are scaled to image pixels
// before the colour is read.
QColor Pixel(QWidget& w, QPoint p) {
  const QImage image = w.grab().toImage();
  const double ratio = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(p.x() * ratio), static_cast<int>(p.y() * ratio));
}

// Each probe lies on exactly one of the four lines, away from their crossings, and (25, 25) lies
// on none. The width of 3 keeps a truncated probe on the line.
TEST(QtScreens, WindowsRepaintTheirRecordAtAnySize) {
  QtScreens screens;
  const Window w = Window::Form1_Tarvelonda;
  screens.Show(w);
  DrawingWindow& win = screens.Get(w);
  EXPECT_EQ(win.windowTitle(), "Form1");
  const UserScale scale{-10, 100, 110, -20};
  screens.SetUserScale(w, scale.left, scale.top, scale.right, scale.bottom);
  screens.SetDrawWidth(w, 3);
  screens.DrawLine(w, 0, 50, 100, 50, kDarkMagenta);
  screens.DrawLine(w, 50, 0, 50, 40, kBlue);
  screens.DrawLine(w, 0, 0, 100, 0, kDarkBlue);
  screens.DrawLine(w, 80, 0, 80, 40, kDarkRed);

  // processEvents lets the resize and the repaint happen before the grab.
  for (QSize size : {win.size(), QSize(400, 300), QSize(900, 700)}) {
    win.resize(size);
    QApplication::processEvents();
    const QSize area = win.size();
    EXPECT_EQ(Pixel(win, At(scale, 25, 50, area)), QColor(128, 0, 128)) << area.width();
    EXPECT_EQ(Pixel(win, At(scale, 50, 20, area)), QColor(0, 0, 255)) << area.width();
    EXPECT_EQ(Pixel(win, At(scale, 25, 0, area)), QColor(0, 0, 128)) << area.width();
    EXPECT_EQ(Pixel(win, At(scale, 80, 20, area)), QColor(128, 0, 0)) << area.width();
    EXPECT_EQ(Pixel(win, At(scale, 25, 25, area)), QColor(Qt::white)) << area.width();
  }
  screens.Clear(w);
  EXPECT_TRUE(win.record().empty());
  EXPECT_EQ(Pixel(win, At(scale, 25, 50, win.size())), QColor(Qt::white));
}

// Top equals bottom, so the scale has no height. Sampling every seventh pixel in both directions
// must find only white.
TEST(QtScreens, ZeroHeightScaleDrawsNothing) {
  QtScreens screens;
  const Window w = Window::Form2_GRAFIK;
  screens.Show(w);
  EXPECT_EQ(screens.Get(w).windowTitle(), QString::fromUtf8("Grafik Çizim"));
  screens.SetUserScale(w, 0, 0, 10, 0);
  screens.DrawLine(w, 0, 0, 10, 0, kBlue);
  QApplication::processEvents();
  const QImage image = screens.Get(w).grab().toImage();
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white));
  }
}

// Answers the next prompt by typing `keys`, then pressing `finish`.
void AnswerNextPrompt(const QString& keys, Qt::Key finish) {
  // A zero-delay timer fires only when the event loop turns, which happens inside AskText's modal
  // wait. So this is called before AskText. A failing ASSERT here leaves only the lambda.
  QTimer::singleShot(0, [keys, finish] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    // The field is found by its object name, "answer".
    auto* field = dialog->findChild<QLineEdit*>("answer");
    ASSERT_NE(field, nullptr);
    if (!keys.isEmpty()) QTest::keyClicks(field, keys);
    QTest::keyClick(field, finish);
  });
}

// The typed "E" replaces the selected default. With nothing typed, Return gives the default "H".
// Escape drops the typed text and gives an empty answer.
TEST(QtScreens, PromptAnswersAndCancels) {
  QtScreens screens;
  // Typing replaces the selected default.
  AnswerNextPrompt("E", Qt::Key_Return);
  EXPECT_EQ(screens.AskText("SORU E/H <H>", "BASLIK", "H", 4000, 8000), "E");
  AnswerNextPrompt("", Qt::Key_Return);
  EXPECT_EQ(screens.AskText("SORU E/H <H>", "BASLIK", "H", 4000, 8000), "H");
  AnswerNextPrompt("EVET", Qt::Key_Escape);
  EXPECT_EQ(screens.AskText("SORU E/H <H>", "BASLIK", "H", 4000, 8000), "");
}

TEST(QtScreens, AWindowClosedByHandComesBackOnShow) {
  // Without this, Qt quits the application when the last visible window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  QtScreens screens;
  const Window w = Window::Form1_Tarvelonda;
  screens.Show(w);
  screens.Get(w).close();
  EXPECT_FALSE(screens.Get(w).isVisible());
  // The run goes on: prompts still answer, and the next Show shows it.
  AnswerNextPrompt("H", Qt::Key_Return);
  EXPECT_EQ(screens.AskText("SORU", "BASLIK", "", 4000, 8500), "H");
  screens.Show(w);
  EXPECT_TRUE(screens.Get(w).isVisible());
}

TEST(QtScreens, ScreenTextReadsBothEncodings) {
  // Four bytes give four letters in the first case, and four bytes give two letters in the second,
  // so both forms of input must come out as the same letters.
  EXPECT_EQ(ScreenText("\xDD\xFE\xF0\xFD"), QString::fromUtf8("İşğı"));
  EXPECT_EQ(ScreenText("\xC4\xB0\xC5\x9F"), QString::fromUtf8("İş"));
}

}  // namespace
}  // namespace tarvelonda

// The platform variable must be set before QApplication is built, because the platform is chosen
// at construction.
int main(int argc, char** argv) {
  // Real widgets, no display needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
