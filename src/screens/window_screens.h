// The one window layer: everything the windows of a run show and decide,
// free of any toolkit. It keeps each window's drawing and what the run said
// about it, names and places the windows, places the prompts on the work
// area, reads values under the pointer, paints the strip above the drawing
// and runs the picture commands. A toolkit only lends it a WindowShell
// (make and show a window, run a prompt, show a box, choose a file,
// repaint) and a PageShell per window (save, copy and print a page), the
// way a platform plugin serves a widget set.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/comparison.h"
#include "draw/drawing.h"
#include "draw/readout.h"
#include "screens/drawing_screens.h"

namespace tarvelonda {

// What a window's drawing shows, given by the run: it feeds the readout
// and the words around a saved picture.
struct WindowFacts {
  std::vector<LoadItem> loads;     // the input check's blocks
  std::vector<double> x, y;        // the graph's stations and values
  PictureText picture;             // header and footer of a saved picture
  std::filesystem::path saveName;  // the save dialog's first suggestion
  std::filesystem::path taskPath;  // never to be written over
};

// A rectangle in the screen's pixels.
struct PixelBox {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PixelBox&) const = default;
};

// The primary screen as the toolkit sees it: its dots per inch (which
// turn twips into its pixels), its pixels per pixel at 96 dpi (which
// scale the layer's fixed sizes), the whole screen and the work area
// that the task bars leave free.
struct ScreenArea {
  double dpi = 96;
  double scale = 1;
  PixelBox whole, work;
};

// Where a window stands when first made, in twips from the screen's upper
// left corner, and its name (for tests and scripts) and first caption.
struct WindowPlan {
  Window window;
  const char* name;
  const char* caption;  // UTF-8
  int left, top, width, height;
};
inline constexpr WindowPlan kWindowPlans[] = {
    {Window::Form1_Tarvelonda, "Form1_Tarvelonda", "Form1", 252, 696, 10956, 7620},
    {Window::Form2_GRAFIK, "Form2_GRAFIK", "Grafik \xC3\x87izim", 240, 1932, 12012, 7824},
};

int TwipsToPixels(int twips, double dpi);
// The window's place on the screen, in its pixels.
PixelBox WindowPlace(const WindowPlan& plan, const ScreenArea& screen);
// A prompt's width: wide enough for its title in the title bar (the
// title's width `titleWidth` and room for the bar's buttons), at least the
// usual width, never wider than the work area less a frame on each side.
int PromptWidth(double titleWidth, const ScreenArea& screen);
// Where a prompt of outer size `width` x `height` stands: `left`, `top`
// twips from the screen's upper left corner, moved as little as needed to
// stay inside the work area.
void PromptPlace(int leftTwips, int topTwips, int width, int height, const ScreenArea& screen,
                 int& x, int& y);

// A line of the strip above a drawing, with its colour.
struct StripLine {
  std::string text;  // UTF-8
  Rgb colour;
  bool operator==(const StripLine&) const = default;
};
inline constexpr Rgb kStripText{0, 0, 0};
inline constexpr Rgb kStripWarning{192, 0, 0};

// The strip above a drawing: the values under the pointer on one line
// (kept even when empty, so that the drawing does not jump when a value
// appears) and the run's notice under it, wrapped to the width.
struct Strip {
  std::string readout;  // UTF-8; lines become blanks when painted
  std::vector<StripLine> notice;
};
double StripHeight(Canvas& canvas, const Strip& strip, double width, double pixelScale);
// Paints the strip across `width` from the top; returns its height.
double PaintStrip(Canvas& canvas, const Strip& strip, double width, double pixelScale);

// The comparison's values under the pointer at `px` of the plot as laid
// out, on one line; empty off the plot.
std::string ComparisonPointerText(const ComparisonLayout& layout,
                                  const std::vector<Condition>& conditions, double px);

// What a toolkit does for one window's picture commands; the window is
// the owner of its dialogs and boxes.
class PageShell {
 public:
  virtual ~PageShell() = default;
  // The save dialog for a picture in the formats the toolkit writes,
  // proposing `proposed` (its folder when it has one, and its name);
  // empty when cancelled.
  virtual std::filesystem::path ChoosePictureFile(const std::filesystem::path& proposed) = 0;
  // Writes the page by the path's extension; throws Error.
  virtual void WritePage(const Page& page, const std::filesystem::path& path) = 0;
  // The page as an image on the clipboard, with `text` beside it when
  // there is some.
  virtual void CopyPage(const Page& page, const std::string& text) = 0;
  // The print dialog, proposing `docName` in `folder` for printing to a
  // file, then the page on the printer; throws Error.
  virtual void PrintPage(const Page& page, const std::string& docName,
                         const std::filesystem::path& folder) = 0;
  // A box that tells what went wrong with a command.
  virtual void Complain(const std::string& message) = 0;
};

enum class PageCommand { kSave, kCopy, kPrint };

// A window's picture commands: its page and the names around it.
struct PageCommands {
  Page page;
  std::filesystem::path saveName;            // the save dialog's proposal
  std::string copyText;                      // beside the image on the clipboard
  std::vector<std::filesystem::path> tasks;  // never written over
};
void RunPageCommand(PageShell& shell, const PageCommands& commands, PageCommand command);

// The comparison's commands: its picture as "karsilastirma", and its table
// in `dialect` beside the copied image.
PageCommands ComparisonCommands(const std::vector<Condition>& conditions,
                                const CsvDialect& dialect);

// A prompt as the shell shows it, its texts in UTF-8.
struct PromptText {
  std::string prompt, title, defaultText;
};

// What a toolkit does for the windows of a run.
class WindowShell {
 public:
  virtual ~WindowShell() = default;
  virtual ScreenArea Screen() = 0;
  // Makes the window, hidden, at `place`.
  virtual void MakeWindow(const WindowPlan& plan, const PixelBox& place) = 0;
  virtual void ShowWindow(Window w) = 0;
  virtual void Caption(Window w, const std::string& utf8) = 0;
  // The window's drawing, strip or commands changed.
  virtual void Repaint(Window w) = 0;
  // Shows the prompt `width` pixels wide where `place` puts it for its
  // outer size, and waits for it while the windows stay live. The answer,
  // or none when it is cancelled.
  virtual std::optional<std::string> RunPrompt(
      const PromptText& text, int width,
      const std::function<void(int width, int height, int& x, int& y)>& place) = 0;
  // Cancels the prompt being waited in, if any.
  virtual void CancelPrompt() = 0;
  // The width of a prompt's title in the title bar's font, for the
  // prompt's width; 0 lets the prompt keep its usual width (it shows the
  // title inside, wrapped, in any case).
  virtual double TitleWidth(const std::string& utf8) = 0;
  virtual void ShowError(const std::string& utf8) = 0;
  // A box with `message` offering to choose another place for the result
  // file, then the save dialog for it proposing `fileName` in the home
  // folder; empty when either is cancelled.
  virtual std::filesystem::path ChooseResultPlace(const std::string& message,
                                                  const std::filesystem::path& fileName) = 0;
};

extern const char* const kClosedByUser;

class WindowScreens : public DrawingScreens {
 public:
  // The shell must outlive the screens; it is not used while they are
  // made, so a shell that is a member of a derived class will do.
  explicit WindowScreens(WindowShell& shell);

  void Show(Window w) override;
  // Clears the drawing and what was described with it.
  void Clear(Window w) override;
  void SetCaption(Window w, const std::string& text) override;
  // The run waits here until the prompt is answered. Once a window was
  // closed by hand every prompt throws: the run ends where it stands.
  std::string AskText(const std::string& prompt, const std::string& title,
                      const std::string& defaultText, int left, int top) override;
  void ReportError(const std::string& message) override;
  std::filesystem::path ChooseResultFile(const std::filesystem::path& refused,
                                         const std::string& reason) override;
  void DescribeRun(const std::string& title, const std::string& taskPath,
                   const std::string& resultPath) override;
  void DescribeLoads(const TaskData& task) override;
  void DescribeCurve(const std::vector<double>& x, const std::vector<double>& y,
                     const std::string& caption) override;
  void DescribeFindings(const std::vector<Finding>& findings) override;
  void DescribeResult(double total, double curveCentre, double loadsCentre,
                      const std::vector<Finding>& findings) override;

  // For the shell: what window `w` shows, made on first use.
  const Drawing& drawing(Window w) { return View(w).drawing; }
  const WindowFacts& facts(Window w) { return View(w).facts; }
  const Strip& strip(Window w) { return View(w).strip; }
  // The station under the pointer, marked on the curve; false for none.
  bool Marker(Window w, double& x, double& y);
  // Paints window `w`'s drawing on white across `area` and rings the
  // station the pointer reads.
  void PaintWindow(Canvas& canvas, Window w, const Box& area, double pixelScale);
  // A window with nothing drawn has no picture to save, copy or print.
  bool HasPicture(Window w) { return !View(w).drawing.items().empty(); }
  // The pointer at (px, py) in `area`, the window's drawing area, in the
  // same pixels; off the area it reads nothing.
  void PointerAt(Window w, double px, double py, const Box& area);
  void PointerLeft(Window w);
  PageCommands Commands(Window w);
  // The user closed a window.
  void ClosedByUser();

 protected:
  Drawing& DrawingOf(Window w) override { return View(w).drawing; }
  void Changed(Window w) override;

 private:
  struct WindowView {
    Drawing drawing;
    WindowFacts facts;
    Strip strip;
    int station = -1;  // marked, or -1
  };
  WindowView& View(Window w);

  WindowShell& shell_;
  std::map<Window, WindowView> views_;
  bool closedByUser_ = false;
  std::string title_, taskPath_;
  std::filesystem::path resultPath_;
};

}  // namespace tarvelonda
