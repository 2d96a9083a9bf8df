// The real windows and dialog, on Qt's offscreen platform.
#include "qt/qt_screens.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "base/error.h"
#include "pdf_page.h"
#include "screens/graph.h"
#include "screens/input_check.h"

namespace tarvelonda {
namespace {

void ShowInputCheckForTest(Screens& screens, const TaskData& task) {
  ShowInputCheck(screens, task);
}

// The pointer moving over a widget. (The real pointer under a window
// system is driven in the end-to-end test.)
void MovePointer(QWidget& widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
}

// Where (x, y) of the scale lands in a client area of the given size.
QPoint At(const UserScale& s, double x, double y, QSize area) {
  return QPoint(static_cast<int>((x - s.left) / (s.right - s.left) * area.width()),
                static_cast<int>((y - s.top) / (s.bottom - s.top) * area.height()));
}

QColor Pixel(QWidget& w, QPoint p) {
  const QImage image = w.grab().toImage();
  const double ratio = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(p.x() * ratio), static_cast<int>(p.y() * ratio));
}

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

  QWidget& canvas = win.canvas();
  for (QSize size : {win.size(), QSize(400, 300), QSize(900, 700)}) {
    win.resize(size);
    QApplication::processEvents();
    const QSize area = canvas.size();
    EXPECT_EQ(Pixel(canvas, At(scale, 25, 50, area)), QColor(128, 0, 128)) << area.width();
    EXPECT_EQ(Pixel(canvas, At(scale, 50, 20, area)), QColor(0, 0, 255)) << area.width();
    EXPECT_EQ(Pixel(canvas, At(scale, 25, 0, area)), QColor(0, 0, 128)) << area.width();
    EXPECT_EQ(Pixel(canvas, At(scale, 80, 20, area)), QColor(128, 0, 0)) << area.width();
    EXPECT_EQ(Pixel(canvas, At(scale, 25, 25, area)), QColor(Qt::white)) << area.width();
  }
  screens.Clear(w);
  EXPECT_TRUE(win.drawing().items().empty());
  EXPECT_EQ(Pixel(canvas, At(scale, 25, 50, canvas.size())), QColor(Qt::white));
}

TEST(QtScreens, ZeroHeightScaleDrawsNothing) {
  QtScreens screens;
  const Window w = Window::Form2_GRAFIK;
  screens.Show(w);
  EXPECT_EQ(screens.Get(w).windowTitle(), QString::fromUtf8("Grafik Çizim"));
  screens.SetUserScale(w, 0, 0, 10, 0);
  screens.DrawLine(w, 0, 0, 10, 0, kBlue);
  QApplication::processEvents();
  const QImage image = screens.Get(w).canvas().grab().toImage();
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white));
  }
}

// The prompt on screen, if any.
QWidget* OpenPrompt() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == "PromptDialog" && w->isVisible()) return w;
  }
  return nullptr;
}

// Answers the next prompt by typing `keys`, then pressing `finish`.
void AnswerNextPrompt(const QString& keys, Qt::Key finish) {
  QTimer::singleShot(0, [keys, finish] {
    QWidget* dialog = OpenPrompt();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>("answer");
    ASSERT_NE(field, nullptr);
    if (!keys.isEmpty()) QTest::keyClicks(field, keys);
    QTest::keyClick(field, finish);
  });
}

TEST(QtScreens, PromptAnswersAndCancels) {
  QtScreens screens;
  // Typing replaces the selected default.
  AnswerNextPrompt("E", Qt::Key_Return);
  EXPECT_EQ(screens.AskText("SORU E/H <H>", "BASLIK", "H", 4000, 8000), "E");
  AnswerNextPrompt("", Qt::Key_Return);
  EXPECT_EQ(screens.AskText("SORU E/H <H>", "BASLIK", "H", 4000, 8000), "H");
  AnswerNextPrompt("EVET", Qt::Key_Escape);
  EXPECT_EQ(screens.AskText("SORU E/H <H>", "BASLIK", "H", 4000, 8000), "");
  // The buttons answer as the keys do.
  for (const auto& [button, answer] : {std::pair{"Tamam", "H"}, std::pair{"Vazgec", ""}}) {
    QTimer::singleShot(0, [button] {
      QWidget* dialog = OpenPrompt();
      ASSERT_NE(dialog, nullptr);
      for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == button) b->click();
      }
    });
    EXPECT_EQ(screens.AskText("SORU E/H <H>", "BASLIK", "H", 4000, 8000), answer) << button;
  }
}

// Closing a window by hand while a prompt waits ends the run there: the
// prompt goes, AskText throws, and no error box follows.
TEST(QtScreens, AWindowClosedByHandEndsTheRun) {
  QApplication::setQuitOnLastWindowClosed(false);
  for (Window w : {Window::Form1_Tarvelonda, Window::Form2_GRAFIK}) {
    QtScreens screens;
    screens.Show(w);
    QTimer::singleShot(0, [&] { screens.Get(w).close(); });
    try {
      screens.AskText("SORU", "BASLIK", "", 4000, 8500);
      ADD_FAILURE() << "the prompt answered after its window was closed";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "PENCERE KAPATILDI; CALISMA KULLANICI TARAFINDAN DURDURULDU");
    }
    EXPECT_EQ(OpenPrompt(), nullptr);
    EXPECT_THROW(screens.AskText("SORU", "BASLIK", "", 4000, 8500), Error);
    screens.ReportError("PENCERE KAPATILDI");  // returns at once: no box waits
  }
}

// The dark pixels' bounding box in an image of the window.
QRect DarkBox(QWidget& w) {
  const QImage image = w.grab().toImage();
  const double ratio = image.devicePixelRatio();
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).lightness() < 160) {
        box |= QRect(static_cast<int>(x / ratio), static_cast<int>(y / ratio), 1, 1);
      }
    }
  }
  return box;
}

TEST(QtScreens, PrintedTextHangsFromItsPositionInItsFontSize) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96);
  QtScreens screens;
  const Window w = Window::Form2_GRAFIK;
  screens.Show(w);
  DrawingWindow& win = screens.Get(w);
  QWidget& canvas = win.canvas();
  win.resize(400, 200 + (win.height() - canvas.height()));
  QApplication::processEvents();
  ASSERT_EQ(canvas.size(), QSize(400, 200));
  // x 0..200 across 400 pixels, y 100 (top) .. 0 (bottom) over 200: the
  // point (50, 75) is pixel (100, 50).
  screens.SetUserScale(w, 0, 100, 200, 0);
  screens.SetForeColour(w, kDarkBlue);
  screens.SetFontName(w, "DejaVu Sans");
  QRect boxes[2];
  for (int size : {12, 24}) {
    screens.Clear(w);
    screens.SetFontSize(w, size);
    screens.SetTextPosition(w, 50, 75);
    screens.PrintText(w, "HHHH");
    QApplication::processEvents();
    const QRect box = DarkBox(canvas);
    boxes[size / 24] = box;
    // The capitals start at the position and hang below it, within the
    // font's internal leading (a few pixels).
    EXPECT_GE(box.left(), 100) << size;
    EXPECT_LE(box.left(), 100 + size / 4) << size;
    EXPECT_GE(box.top(), 50) << size;
    EXPECT_LE(box.top(), 50 + size / 2) << size;
  }
  // 12 pt is 16 pixels at 96 dpi; a capital H is about 0.73 of that.
  EXPECT_NEAR(boxes[0].height(), 12 * 96 / 72 * 0.73, 2);
  EXPECT_NEAR(boxes[1].height(), 2.0 * boxes[0].height(), 2);
  // A second line starts one line lower, at the same left edge.
  screens.Clear(w);
  screens.SetFontSize(w, 12);
  screens.SetTextPosition(w, 50, 75);
  screens.PrintText(w, "HH");
  screens.PrintText(w, "HH");
  QApplication::processEvents();
  const QRect two = DarkBox(canvas);
  EXPECT_EQ(two.left(), boxes[0].left());
  EXPECT_NEAR(two.height(),
              boxes[0].height() + QFontMetrics(QFont("DejaVu Sans", 12)).lineSpacing(), 2);
}

TEST(QtScreens, CaptionsAndPlacesInTwips) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96);
  QtScreens screens;
  screens.Show(Window::Form2_GRAFIK);
  screens.SetCaption(Window::Form2_GRAFIK, " 41 KESITTE AMBAR/TANK YUKU DAGILIMI (t/m) \xDD");
  EXPECT_EQ(screens.Get(Window::Form2_GRAFIK).windowTitle(),
            QString::fromUtf8(" 41 KESITTE AMBAR/TANK YUKU DAGILIMI (t/m) İ"));
  // At 96 dpi a pixel is 15 twips: 252, 696, 10956, 7620 twips are about
  // 17, 46, 730 and 508 pixels.
  screens.Show(Window::Form1_Tarvelonda);
  const DrawingWindow& form1 = screens.Get(Window::Form1_Tarvelonda);
  EXPECT_EQ(form1.pos(), QPoint(17, 46));
  EXPECT_EQ(form1.size(), QSize(730, 508));
  const DrawingWindow& form2 = screens.Get(Window::Form2_GRAFIK);
  EXPECT_EQ(form2.pos(), QPoint(16, 129));
  EXPECT_EQ(form2.size(), QSize(801, 522));
}

// Runs `check` on the next prompt, then cancels it.
void LookAtNextPrompt(std::function<void(QWidget&)> check) {
  QTimer::singleShot(0, [check] {
    QWidget* dialog = OpenPrompt();
    ASSERT_NE(dialog, nullptr);
    check(*dialog);
    QTest::keyClick(dialog->findChild<QLineEdit*>("answer"), Qt::Key_Escape);
  });
}

TEST(QtScreens, PromptsStandAtTheirTwipsAndStayOnTheScreen) {
  QtScreens screens;
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  // 1500, 1200 twips: 100, 80 pixels.
  LookAtNextPrompt([](QWidget& d) { EXPECT_EQ(d.pos(), QPoint(100, 80)); });
  screens.AskText("SORU", "BASLIK", "", 1500, 1200);
  // Far beyond the screen: pulled back to its lower right corner.
  LookAtNextPrompt([&](QWidget& d) {
    EXPECT_EQ(d.frameGeometry().right(), avail.right());
    EXPECT_EQ(d.frameGeometry().bottom(), avail.bottom());
  });
  screens.AskText("SORU", "BASLIK", "", 90000, 90000);
}

TEST(QtScreens, ALongTitleIsShownWholeInsideADialogNoWiderThanTheScreen) {
  QtScreens screens;
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  for (int length : {150, 100000}) {
    const std::string title =
        "AGIRLIK NO: 1 - ( 0.000, 1.000)m - 1.0 ton - " + std::string(length, 'A');
    LookAtNextPrompt([&](QWidget& d) {
      EXPECT_LE(d.frameGeometry().width(), avail.width()) << length;
      EXPECT_TRUE(avail.contains(d.frameGeometry())) << length;
      auto* shown = d.findChild<QPlainTextEdit*>("title");
      ASSERT_NE(shown, nullptr) << length;
      EXPECT_EQ(shown->toPlainText(), QString::fromStdString(title));
      EXPECT_TRUE(d.findChild<QLineEdit*>("answer")->isVisible());
    });
    screens.AskText("DEVAM ETMEK ICIN 'ENTER' TUSUNA BASIN", title, "", 4000, 8500);
  }
  // A short title stands inside too (a window manager may shorten the
  // title bar); a blank one does not.
  LookAtNextPrompt([](QWidget& d) {
    auto* shown = d.findChild<QPlainTextEdit*>("title");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->toPlainText(), "AGIRLIK BILGILER");
  });
  screens.AskText("SORU", "AGIRLIK BILGILER", "H", 4000, 8000);
  LookAtNextPrompt([](QWidget& d) { EXPECT_EQ(d.findChild<QPlainTextEdit*>("title"), nullptr); });
  screens.AskText("AGIRLIK GIRDILERINDE YANLISLIK VAR MI E/H <H>", " ", "H", 4000, 8500);
}

// While the run waits at a prompt, the windows read values off their
// drawing under the pointer.
TEST(QtScreens, ValuesUnderThePointerWhileAPromptWaits) {
  QtScreens screens;
  screens.DescribeRun("M/V ORNEK", "/gemi/kalkis.tsk", "/gemi/kalkis.OUT");
  TaskData task;
  task.rangeStart = 0;
  task.rangeEnd = 100;
  task.loads = {{0, 50, 40, "AMBAR 1", 38}, {40, 60, 20, "AMBAR 2", 39}};
  std::string readout;
  // The input check's scale: x from -30 to 130, y from 50 (top) to -10.
  auto pointAt = [](DrawingWindow& win, double x, double y) {
    QWidget& canvas = win.canvas();
    return QPoint(static_cast<int>((x + 30) / 160 * canvas.width()),
                  static_cast<int>((50 - y) / 60 * canvas.height()));
  };
  // No stepping; then, at the question whether the input is wrong, point
  // at the overlap of the two blocks.
  QTimer::singleShot(0, [&] {
    QTest::keyClick(OpenPrompt()->findChild<QLineEdit*>("answer"), Qt::Key_Escape);
    QTimer::singleShot(0, [&] {
      DrawingWindow& win = screens.Get(Window::Form1_Tarvelonda);
      MovePointer(win.canvas(), pointAt(win, 45, 10));
      readout = win.Readout().toStdString();
      QTest::keyClick(OpenPrompt()->findChild<QLineEdit*>("answer"), Qt::Key_Escape);
    });
  });
  ShowInputCheckForTest(screens, task);
  EXPECT_EQ(readout,
            "AGIRLIK NO: 1 - (    0.000,  50.000)m -   40.0 ton - AMBAR 1\n"
            "AGIRLIK NO: 2 - (   40.000,  60.000)m -   20.0 ton - AMBAR 2");

  // The graph: x from -50 to 150 m; the pointer near x = 52 reads the
  // station at 50 m.
  QTimer::singleShot(0, [&] {
    DrawingWindow& win = screens.Get(Window::Form2_GRAFIK);
    QWidget& canvas = win.canvas();
    MovePointer(canvas,
                QPoint(static_cast<int>((52.0 + 50) / 200 * canvas.width()), canvas.height() / 2));
    readout = win.Readout().toStdString();
    QTest::keyClick(OpenPrompt()->findChild<QLineEdit*>("answer"), Qt::Key_Return);
  });
  DrawDistributionGraph(screens, {0, 25, 50, 75, 100}, {2, 8, 4.125, 6, 1}, " 5 KESITTE");
  EXPECT_EQ(readout, "KESIT 3   X = 50.000 m   Q = 4.13 t/m");
  // The pause is over and the graph cleared: nothing to read any more.
  EXPECT_TRUE(screens.Get(Window::Form2_GRAFIK).facts().x.empty());
}

// Copy puts the picture on the clipboard; print sends it to a printer,
// here one that writes a PDF file.
TEST(QtScreens, CopyAndPrintThePicture) {
  QtScreens screens;
  screens.DescribeRun("M/V ORNEK", "/gemi/kalkis.tsk", "/gemi/kalkis.OUT");
  QTimer::singleShot(0, [&] {
    DrawingWindow& win = screens.Get(Window::Form2_GRAFIK);
    EXPECT_EQ(win.facts().saveName, std::filesystem::path("/gemi/kalkis.png"));
    QApplication::clipboard()->clear();
    win.CopyPicture();
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), PictureImage(win.drawing(), win.facts().picture).size());
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("baski.pdf"));
    PrintPicture(win.drawing(), win.facts().picture, printer);
    const QImage page = PdfPage(dir.filePath("baski.pdf"));
    EXPECT_FALSE(page.isNull()) << "no printed page (is pdftoppm installed?)";
    EXPECT_TRUE(ShowsCurveColour(page));
    QTest::keyClick(OpenPrompt()->findChild<QLineEdit*>("answer"), Qt::Key_Return);
  });
  DrawDistributionGraph(screens, {0, 25, 50, 75, 100}, {2, 8, 4.125, 6, 1}, " 5 KESITTE");
}

// The readout stands above the drawing, where the prompts at their places
// do not cover it; a window with nothing drawn offers no picture commands.
TEST(QtScreens, ReadoutOnTopAndCommandsOnlyWithAPicture) {
  QtScreens screens;
  const Window w = Window::Form2_GRAFIK;
  screens.Show(w);
  DrawingWindow& win = screens.Get(w);
  QApplication::processEvents();
  auto* readout = win.findChild<QLabel*>("readout");
  ASSERT_NE(readout, nullptr);
  EXPECT_LE(readout->geometry().bottom(), win.canvas().geometry().top());
  auto enabled = [&win] {
    int count = 0;
    for (QAction* a : win.actions()) count += a->isEnabled();
    return count;
  };
  EXPECT_EQ(win.actions().size(), 3);
  EXPECT_EQ(enabled(), 0);
  screens.SetUserScale(w, 0, 10, 10, 0);
  screens.DrawLine(w, 0, 0, 10, 10, kBlue);
  EXPECT_EQ(enabled(), 3);
  screens.Clear(w);
  EXPECT_EQ(enabled(), 0);
}

// The print dialog proposes a file name without the caption's slash, in
// the result's folder.
TEST(QtScreens, PrintDialogProposesTheResultsName) {
  QtScreens screens;
  QTemporaryDir dir;
  const std::string result = dir.filePath("kalkis.OUT").toStdString();
  screens.DescribeRun("M/V ORNEK", dir.filePath("kalkis.tsk").toStdString(), result);
  screens.Show(Window::Form2_GRAFIK);
  screens.SetCaption(Window::Form2_GRAFIK, " 5 KESITTE AMBAR/TANK YUKU DAGILIMI (t/m)");
  screens.DescribeCurve({0, 1}, {1, 1}, " 5 KESITTE");
  DrawingWindow& win = screens.Get(Window::Form2_GRAFIK);
  QString docName, folder;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
        docName = d->printer()->docName();
        folder = QDir::currentPath();
        d->reject();
      }
    }
  });
  const QString before = QDir::currentPath();
  win.PrintPicture();
  EXPECT_EQ(docName, "kalkis");
  EXPECT_EQ(QDir(folder).canonicalPath(), QDir(dir.path()).canonicalPath());
  EXPECT_EQ(QDir::currentPath(), before);
}

TEST(QtScreens, TheToolkitsDialogsSpeakTurkish) {
  ASSERT_TRUE(InstallToolkitTranslations());
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Save"), "&Save");
  EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), "Print");
}

// The findings stand above the input check's drawing, the result above the
// graph's.
TEST(QtScreens, FindingsAndTheResultAboveTheDrawings) {
  QtScreens screens;
  screens.DescribeFindings({{Level::kWarning, 39, "YUK 2: BITIM <58> ONCE", {1}}});
  DrawingWindow& input = screens.Get(Window::Form1_Tarvelonda);
  EXPECT_EQ(input.Notice(), "SATIR 39: UYARI: YUK 2: BITIM <58> ONCE");
  screens.DescribeResult(10175, 61.9014, 62.928, {});
  DrawingWindow& graph = screens.Get(Window::Form2_GRAFIK);
  EXPECT_EQ(graph.Notice(),
            "TOPLAM YUK 10175.00 t   EGRININ AGIRLIK MERKEZI 61.901 m   YUKLERIN KENDI AGIRLIK "
            "MERKEZI 62.928 m");
  screens.Show(Window::Form1_Tarvelonda);
  QApplication::processEvents();
  auto* notice = input.findChild<QLabel*>("notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_LE(notice->geometry().bottom(), input.canvas().geometry().top());
}

TEST(QtScreens, ScreenTextReadsBothEncodings) {
  EXPECT_EQ(ScreenText("\xDD\xFE\xF0\xFD"), QString::fromUtf8("İşğı"));
  EXPECT_EQ(ScreenText("\xC4\xB0\xC5\x9F"), QString::fromUtf8("İş"));
}

}  // namespace
}  // namespace tarvelonda

namespace {

// A dialog left open by a failed test (an ASSERT inside a timer only
// leaves the timer's function) would keep the test waiting for ever: one
// open for longer than this is closed and the test fails.
constexpr int kDialogPatienceMs = 10000;

void StartDialogWatchdog() {
  static QTimer timer;
  static QPointer<QDialog> seen;
  static QElapsedTimer since;
  QObject::connect(&timer, &QTimer::timeout, [] {
    QDialog* open = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) open = d;
    }
    if (open != seen.data()) {
      seen = open;
      since.start();
    } else if (open && since.elapsed() > kDialogPatienceMs) {
      ADD_FAILURE() << "the dialog '" << open->windowTitle().toStdString() << "' ("
                    << open->objectName().toStdString() << ") stayed open; closed by the watchdog";
      open->reject();
    }
  });
  timer.start(200);
}

}  // namespace

int main(int argc, char** argv) {
  // Real widgets, no display needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  StartDialogWatchdog();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
