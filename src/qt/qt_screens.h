// The Qt shell of the window layer (qt_screens.cc): the run's two drawing
// windows, the prompt the run waits in while the windows stay live, the
// boxes and the file dialogs; and the comparison's window
// (qt_comparison.cc). What they show and decide is the layer's.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draw/comparison.h"
#include "qt/qt_canvas.h"
#include "screens/window_screens.h"

class QAction;
class QTableWidget;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPainter;

namespace tarvelonda {

// Installs the toolkit's Turkish translations (Debian's
// qt6-translations-l10n) once; false when they cannot be found.
bool InstallToolkitTranslations();

// Paths and the toolkit's text, in the file system's encoding.
QString PathText(const std::filesystem::path& path);
std::filesystem::path FilePath(const QString& text);

// A window's picture commands on Qt, with `owner` owning the dialogs.
class QtPageShell : public PageShell {
 public:
  explicit QtPageShell(QWidget* owner) : owner_(owner) {}
  std::filesystem::path ChoosePictureFile(const std::filesystem::path& proposed) override;
  void WritePage(const Page& page, const std::filesystem::path& path) override;
  void CopyPage(const Page& page, const std::string& text) override;
  void PrintPage(const Page& page, const std::string& docName,
                 const std::filesystem::path& folder) override;
  void Complain(const std::string& message) override;

 private:
  QWidget* owner_;
};

// The comparison of loading conditions (qt_comparison.cc).

// The comparison (PaintComparison) on a Qt paint device.
void RenderComparison(QPainter& painter, const std::vector<Condition>& conditions,
                      const QRectF& page, double pixelScale, bool withTable);
QImage ComparisonImage(const std::vector<Condition>& conditions);
// Writes the comparison as PNG, SVG or PDF, by the extension; throws Error.
void SaveComparison(const std::vector<Condition>& conditions, const std::filesystem::path& path);

class ComparisonCanvas;

// The conditions' curves beside their table, the values under the
// pointer, and save, copy (picture and table) and print.
class ComparisonWindow : public QWidget {
 public:
  // The table goes to the clipboard in `dialect`.
  explicit ComparisonWindow(std::vector<Condition> conditions,
                            const CsvDialect& dialect = kRfc4180Csv);
  const std::vector<Condition>& conditions() const { return conditions_; }
  QWidget& canvas();
  QString Readout() const;
  void PointerAt(QPointF pixel);
  // Where (x, q) of the conditions stands on the plot as last painted.
  QPointF PlotPoint(double x, double q) const;
  void SavePictureAs();
  void CopyPicture();
  void PrintPicture();

 private:
  std::vector<Condition> conditions_;
  CsvDialect dialect_;
  QtPageShell pages_{this};
  ComparisonCanvas* canvas_;
  QLabel* readout_;
  QTableWidget* table_;
};

// The run's windows.

class DrawingCanvas;

// A run's window: the layer's drawing, repainted at the window's size,
// under the strip that shows the values under the pointer and the run's
// notice; its commands also in its context menu.
class DrawingWindow : public QWidget {
 public:
  DrawingWindow(WindowScreens& screens, const WindowPlan& plan);

  const Drawing& drawing() const { return screens_.drawing(window_); }
  const WindowFacts& facts() const { return screens_.facts(window_); }
  // Shows what the layer holds now.
  void Changed();
  // The widget the drawing fills.
  QWidget& canvas();
  // The values under the pointer, and the notice, as the strip shows them.
  QString Readout() const;
  QString Notice() const;

  void SavePictureAs() { Run(PageCommand::kSave); }
  void CopyPicture() { Run(PageCommand::kCopy); }
  void PrintPicture() { Run(PageCommand::kPrint); }

 private:
  friend class DrawingCanvas;
  void Run(PageCommand command);
  void closeEvent(QCloseEvent* event) override;

  WindowScreens& screens_;
  Window window_;
  QtPageShell pages_{this};
  std::vector<QAction*> commands_;
  DrawingCanvas* canvas_;
  QLabel* readout_;
  QLabel* notice_;
};

// The prompt: title, prompt, one text field holding the default, selected
// so that typing replaces it, `width` pixels wide. Enter confirms; Esc or
// closing cancels.
class PromptDialog : public QDialog {
 public:
  PromptDialog(const QString& prompt, const QString& title, const QString& defaultText, int width,
               QWidget* parent);
  QString Answer() const;

 private:
  QLineEdit* field_;
};

class QtScreens : public WindowShell, public WindowScreens {
 public:
  QtScreens();
  ~QtScreens() override;

  // The window, made on first use.
  DrawingWindow& Get(Window w);

 private:
  ScreenArea Screen() override;
  void MakeWindow(const WindowPlan& plan, const PixelBox& place) override;
  void ShowWindow(Window w) override;
  void Caption(Window w, const std::string& utf8) override;
  void Repaint(Window w) override;
  std::optional<std::string> RunPrompt(
      const PromptText& text, int width,
      const std::function<void(int, int, int&, int&)>& place) override;
  void CancelPrompt() override;
  double TitleWidth(const std::string& utf8) override;
  void ShowError(const std::string& utf8) override;
  std::filesystem::path ChooseResultPlace(const std::string& message,
                                          const std::filesystem::path& fileName) override;
  // The window the boxes belong to: the one shown last, while it shows.
  QWidget* Owner() const;

  std::map<Window, std::unique_ptr<DrawingWindow>> windows_;
  DrawingWindow* lastShown_ = nullptr;
  PromptDialog* openPrompt_ = nullptr;
};

}  // namespace tarvelonda
