#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QThreadPool>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>

#include "app/start_windows.h"
#include "base/error.h"
#include "draw/picture_formats.h"
#include "qt/qt_editor.h"
#include "qt/qt_screens.h"
#include "qt/qt_strength.h"
#include "run/batch.h"
#include "run/run.h"
#include "screens/picture_screens.h"

namespace tarvelonda {

std::vector<std::string> PictureFormatsWritten() {
  std::vector<std::string> names;
  for (const PictureFormat& f : kPictureFormats) names.push_back(f.name);
  return names;
}

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool showQtNotes = false;

// Qt gives up with a fatal message when it cannot open the display it was
// told to use; report that in the program's voice instead of aborting.
// Qt's errors are passed on; its warnings and notes (a missing
// XDG_RUNTIME_DIR outside a desktop session, for example) mean nothing to
// the user and are shown only when asked for.
void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::cerr << "HATA: EKRAN ACILAMADI; PROGRAM PENCERELERINI ACAMAZ (" << message.toStdString()
              << ")" << std::endl;
    std::_Exit(1);
  }
  if (type == QtCriticalMsg || showQtNotes) std::cerr << message.toStdString() << std::endl;
}

// Runs `body` with the application of the windows, after checking that
// there is a display to show them on; `without` says what cannot happen
// without one.
int WithWindows(bool qtNotes, const char* without, const std::function<int()>& body) {
  showQtNotes = qtNotes;
#ifndef _WIN32
  if (!HasDisplay()) {
    std::cerr << "HATA: EKRAN YOK (DISPLAY, WAYLAND_DISPLAY VE QT_QPA_PLATFORM TANIMSIZ); "
              << without << std::endl;
    return 1;
  }
#endif
  qInstallMessageHandler(OnQtMessage);
  // The command line is ours alone: Qt sees only the program's name.
  static char name[] = "tarvelonda";
  static char* argv[] = {name, nullptr};
  static int argc = 1;
  QApplication app(argc, argv);
  InstallToolkitTranslations();
  // The program ends itself; a window closed by hand only hides.
  QApplication::setQuitOnLastWindowClosed(false);
  return body();
}

}  // namespace

int RunEditor(const std::filesystem::path& task, bool qtNotes) {
  return WithWindows(qtNotes, "DUZENLEYICI ACILAMAZ", [&] {
    EditorWindow* editor = nullptr;
    try {
      editor = new EditorWindow(task);
    } catch (const Error& e) {
      // Started from a menu or a file manager, nobody reads the standard
      // error: the message shows in a window too.
      std::cerr << "HATA: " << e.what() << std::endl;
      QMessageBox::critical(nullptr, "GOREV ACILAMADI", ScreenText(e.what()));
      return 1;
    }
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(editor, &QObject::destroyed, qApp, &QApplication::quit);
    editor->show();
    const int status = QApplication::exec();
    // A calculation still running reports to the application: it ends
    // first.
    QThreadPool::globalInstance()->waitForDone();
    return status;
  });
}

int RunWithWindows(const std::filesystem::path& target, bool qtNotes, bool choose) {
  return WithWindows(
      qtNotes, "PROGRAM PENCERELERINI ACAMAZ. PENCERESIZ CALISMA ICIN: tarvelonda --batch", [&] {
        std::filesystem::path task = target;
        if (choose) {
          const QString chosen =
              QFileDialog::getOpenFileName(nullptr, "GOREV DOSYASI AC", QDir::currentPath(),
                                           "GOREV DOSYALARI (*.TSK *.tsk *.Tsk);;TUM DOSYALAR (*)");
          if (chosen.isEmpty()) return 0;
          task = std::filesystem::path(chosen.toStdString());
        }
        QtScreens screens;
        return RunProgram(screens, task);
      });
}

namespace {

// Pictures painted in the batch's threads, one at a time: the toolkit's
// fonts are shared between them.
class QtPictureWriter : public PictureWriter {
 public:
  explicit QtPictureWriter(const PictureFormat& format) : format_(format) {}
  const char* extension() const override { return format_.name; }
  void Write(const Drawing& drawing, const PictureText& text,
             const std::filesystem::path& path) override {
    std::lock_guard<std::mutex> lock(mutex_);
    SavePicture(drawing, text, path);
  }

 private:
  const PictureFormat& format_;
  std::mutex mutex_;
};

}  // namespace

int RunBatchWithPictures(const std::vector<std::filesystem::path>& targets, BatchOptions options,
                         const std::string& format) {
  qInstallMessageHandler(OnQtMessage);
  // Pictures need fonts but no display: the program picks the offscreen
  // platform itself, whatever the environment says.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static char name[] = "tarvelonda";
  static char* argv[] = {name, nullptr};
  static int argc = 1;
  QGuiApplication app(argc, argv);
  QtPictureWriter writer(*PictureFormatFor(format));
  options.pictures = &writer;
  return RunBatch(targets, std::cout, std::cerr, options);
}

int WithPageSaving(const std::function<int(const PageSaver&)>& body) {
  qInstallMessageHandler(OnQtMessage);
  // A picture needs fonts but no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static char name[] = "tarvelonda";
  static char* argv[] = {name, nullptr};
  static int argc = 1;
  QGuiApplication app(argc, argv);
  return body(SavePage);
}

int RunComparison(const std::vector<Condition>& conditions, const std::filesystem::path& out,
                  bool qtNotes, const CsvDialect& dialect) {
  showQtNotes = qtNotes;
  qInstallMessageHandler(OnQtMessage);
  static char name[] = "tarvelonda";
  static char* argv[] = {name, nullptr};
  static int argc = 1;
  if (!out.empty()) {
    // A picture needs fonts but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
      SaveComparison(conditions, out);
      return 0;
    } catch (const Error& e) {
      std::cerr << "HATA: " << e.what() << std::endl;
      return 1;
    }
  }
  return WithWindows(qtNotes, "KARSILASTIRMA PENCERESI ACILAMAZ. DOSYA ICIN: --out", [&] {
    ComparisonWindow window(conditions, dialect);
    window.show();
    // Closing the window ends the comparison.
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
  });
}

int ShowStrength(const ShipData& ship, const std::vector<StrengthCondition>& conditions,
                 const std::vector<std::string>& warnings, bool qtNotes, bool needDisplay) {
  if (!needDisplay && !HasDisplay()) return 0;
  return WithWindows(qtNotes, "MUKAVEMET PENCERESI ACILAMAZ. DOSYA ICIN: --out", [&] {
    StrengthWindow window(ship, conditions, warnings);
    window.show();
    // Closing the window ends the run.
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
  });
}

}  // namespace tarvelonda
