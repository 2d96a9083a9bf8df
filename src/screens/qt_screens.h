// The Qt side of the screens: painting a drawing record on any Qt paint
// device (render.cc), and the implementation of the screens (qt_screens.cc): two
// drawing windows that keep a record of what was drawn on them, show the
// values under the pointer and save, copy and print their picture, and a
// prompt dialog that the run waits in while the windows stay live.
#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/canvas.h"
#include "screens/comparison.h"
#include "screens/drawing.h"
#include "screens/drawing_screens.h"
#include "screens/readout.h"
#include "screens/screens.h"

class QAction;
class QTableWidget;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPaintDevice;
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

// The comparison of loading conditions (comparison_qt.cc).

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
  ComparisonCanvas* canvas_;
  QLabel* readout_;
  QTableWidget* table_;
};

// The screens.

// What a window's drawing shows, given by the run: it feeds the readout
// and the words around a saved picture.
struct WindowFacts {
  std::vector<LoadItem> loads;     // the input check's blocks
  std::vector<double> x, y;        // the graph's stations and values
  PictureText picture;             // header and footer of a saved picture
  std::filesystem::path saveName;  // the save dialog's first suggestion
  std::filesystem::path taskPath;  // never to be written over
};

// Installs the toolkit's Turkish translations (Debian's
// qt6-translations-l10n) once; false when they cannot be found.
bool InstallToolkitTranslations();

// Paths and the toolkit's text, in the file system's encoding.
QString PathText(const std::filesystem::path& path);
std::filesystem::path FilePath(const QString& text);

class DrawingCanvas;

// A window that repaints from its record, mapped to its current drawing
// area: resizing, covering and uncovering keep the picture. A strip along
// the bottom, outside the drawing, shows the values under the pointer.
class DrawingWindow : public QWidget {
 public:
  DrawingWindow(const QString& objectName, const QString& caption, int leftTwips, int topTwips,
                int widthTwips, int heightTwips);

  Drawing& drawing() { return drawing_; }
  const Drawing& drawing() const { return drawing_; }
  WindowFacts& facts() { return facts_; }
  // Repaints after the record changed.
  void Changed();
  // The widget the drawing fills.
  QWidget& canvas();
  // The values under the pointer, as the strip shows them.
  QString Readout() const;
  // What the run says about the drawing, in a strip above it: findings
  // in red, one a line; empty hides it.
  void SetNotice(const std::string& plain, const std::vector<std::string>& warnings);
  QString Notice() const;
  // Called when the user closes the window.
  void OnClose(std::function<void()> call) { onClose_ = std::move(call); }

  // The window's commands, also in its context menu.
  void SavePictureAs();
  void CopyPicture();
  void PrintPicture();

 private:
  friend class DrawingCanvas;
  void PointerAt(QPointF pixel);
  void PointerLeft();
  void closeEvent(QCloseEvent* event) override;

  Drawing drawing_;
  std::vector<QAction*> commands_;
  std::function<void()> onClose_;
  WindowFacts facts_;
  DrawingCanvas* canvas_;
  QLabel* readout_;
  QLabel* notice_;
};

// The prompt: title, prompt, one text field holding the default, selected
// so that typing replaces it. Enter confirms; Esc or closing cancels.
class PromptDialog : public QDialog {
 public:
  PromptDialog(const QString& prompt, const QString& title, const QString& defaultText,
               QWidget* parent);
  QString Answer() const;

 private:
  QLineEdit* field_;
};

class QtScreens : public DrawingScreens {
 public:
  QtScreens();
  ~QtScreens() override;

  void Show(Window w) override;
  // Clears the drawing and what was described with it.
  void Clear(Window w) override;
  void SetCaption(Window w, const std::string& text) override;
  // The run waits here until the prompt is answered; the windows meanwhile
  // show values under the pointer and take their commands.
  std::string AskText(const std::string& prompt, const std::string& title,
                      const std::string& defaultText, int left, int top) override;
  void ReportError(const std::string& message) override;
  void DescribeRun(const std::string& title, const std::string& taskPath,
                   const std::string& resultPath) override;
  void DescribeLoads(const TaskData& task) override;
  void DescribeCurve(const std::vector<double>& x, const std::vector<double>& y,
                     const std::string& caption) override;
  // Tells why the result file cannot be made and offers a save dialog,
  // starting in the home folder.
  std::filesystem::path ChooseResultFile(const std::filesystem::path& refused,
                                         const std::string& reason) override;
  void DescribeFindings(const std::vector<Finding>& findings) override;
  void DescribeResult(double total, double curveCentre, double loadsCentre,
                      const std::vector<Finding>& findings) override;

  // The window, created on first use.
  DrawingWindow& Get(Window w);

 protected:
  Drawing& DrawingOf(Window w) override { return Get(w).drawing(); }
  void Changed(Window w) override { Get(w).Changed(); }

 private:
  std::unique_ptr<DrawingWindow> form1_;
  std::unique_ptr<DrawingWindow> form2_;
  // Closing either window by hand ends the run: the waiting prompt is
  // cancelled and AskText throws.
  void WindowClosed();

  DrawingWindow* lastShown_ = nullptr;
  PromptDialog* openPrompt_ = nullptr;
  bool closedByUser_ = false;
  std::string title_, taskPath_;
  std::filesystem::path resultPath_;
};

// Twips (1/1440 inch) to logical pixels on the primary screen.
int TwipsToPixels(int twips);

}  // namespace tarvelonda
