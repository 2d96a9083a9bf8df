/*
 * The toolkit-free window layer. It keeps one view per Window, holding the drawing, the facts the
 * run described, the strip and the marked station. View creates each view on first use and asks
 * the shell to make its window at the planned place. The Describe calls fill facts and strips, and
 * Changed has the shell repaint. The shell then calls PaintWindow, PointerAt and PointerLeft, and
 * RunPageCommand runs what Commands or ComparisonCommands hands it. After ClosedByUser, AskText
 * throws kClosedByUser and ReportError stays silent.
 */
#include "screens/window_screens.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "draw/display_text.h"
#include "draw/picture_formats.h"
#include "task/output_guard.h"

namespace tarvelonda {

namespace {

// Pixels are twips * dpi / 1440, so 1440 twips at 96 dpi are 96 pixels.
constexpr int kTwipsPerInch = 1440;
// PromptWidth multiplies this by the screen's scale, so at 150% it becomes 690.
constexpr int kPromptWidth = 460;    // pixels at 96 dpi
constexpr int kTitleBarMargin = 60;  // room for the title bar's buttons
constexpr int kFrameAllowance = 8;   // a window frame's usual width, each side
// Used both to measure and to paint the strip, so StripHeight and PaintStrip agree on line
// spacing.
const TextFace kStripFace{"", 9};

// The picture's name beside the result file, in the first of the formats.
std::filesystem::path BesideResultPicture(const std::filesystem::path& result,
                                          std::string_view suffix) {
  // An empty result path gives an empty suggestion, not a name built from nothing.
  if (result.empty()) return {};
  return BesideResult(result, suffix, std::string(".") + kPictureFormats[0].name);
}

// Each notice line from the findings becomes a warning-coloured strip line, run through
// DisplayText.
std::vector<StripLine> WarningLines(const std::vector<Finding>& findings) {
  std::vector<StripLine> lines;
  for (const std::string& line : NoticeLines(findings)) {
    lines.push_back({DisplayText(line), kStripWarning});
  }
  return lines;
}

// The notice's lines wrapped to the strip's width.
std::vector<StripLine> WrappedNotice(Canvas& canvas, const Strip& strip, double width,
                                     double pixelScale) {
  std::vector<StripLine> lines;
  for (const StripLine& line : strip.notice) {
    // The 12 scaled pixels are the 6-pixel indent PaintStrip uses, taken on both sides; a width of
    // 800 at scale 1.5 wraps to 782.
    for (std::string& part : WrapText(canvas, line.text, kStripFace, width - 12 * pixelScale)) {
      lines.push_back({std::move(part), line.colour});
    }
  }
  return lines;
}

}  // namespace

// AskText throws this as an Error once ClosedByUser has been called.
const char* const kClosedByUser = "PENCERE KAPATILDI; CALISMA KULLANICI TARAFINDAN DURDURULDU";

int TwipsToPixels(int twips, double dpi) {
  // Rounds to the nearest pixel: 252 twips at 96 dpi are 16.8, which becomes 17; at 144 dpi they
  // are 25.2, which becomes 25.
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

PixelBox WindowPlace(const WindowPlan& plan, const ScreenArea& screen) {
  // Offsets from the whole screen, not the work area. At 96 dpi, Form1's plan of 252, 696, 10956,
  // 7620 twips gives 17, 46, 730, 508 pixels.
  return {screen.whole.left + TwipsToPixels(plan.left, screen.dpi),
          screen.whole.top + TwipsToPixels(plan.top, screen.dpi),
          TwipsToPixels(plan.width, screen.dpi), TwipsToPixels(plan.height, screen.dpi)};
}

int PromptWidth(double titleWidth, const ScreenArea& screen) {
  // The widest a prompt may be: a work area 1920 wide allows 1904.
  const int most = screen.work.width - 2 * kFrameAllowance;
  const int usual = static_cast<int>(kPromptWidth * screen.scale);
  const int wanted = static_cast<int>(titleWidth) + 2 * kTitleBarMargin;
  // The low bound is min(usual, most), so std::clamp never gets a low above its high. At scale 1
  // with a 1904 limit, a title 500 wide wants 620 and gets it, and a title 100 wide is raised to
  // 460. A work area 400 wide pins every prompt at 384.
  return std::clamp(wanted, std::min(usual, most), most);
}

void PromptPlace(int leftTwips, int topTwips, int width, int height, const ScreenArea& screen,
                 int& x, int& y) {
  const PixelBox& work = screen.work;
  // The max keeps the upper bound at or above work.left, so a prompt wider than the area sits at
  // its left edge. With a work area from 0 to 1920 and a prompt 460 wide, a requested x of 1700
  // becomes 1460.
  x = std::clamp(screen.whole.left + TwipsToPixels(leftTwips, screen.dpi), work.left,
                 std::max(work.left, work.left + work.width - width));
  y = std::clamp(screen.whole.top + TwipsToPixels(topTwips, screen.dpi), work.top,
                 std::max(work.top, work.top + work.height - height));
}

double StripHeight(Canvas& canvas, const Strip& strip, double width, double pixelScale) {
  const TextMeasures m = canvas.Measures(kStripFace);
  // One line for the readout, kept even when empty, plus the wrapped notice lines.
  const double lines =
      1 + static_cast<double>(WrappedNotice(canvas, strip, width, pixelScale).size());
  // Adds 3 scaled pixels above and below, then rounds up. A spacing of 15 with two notice lines at
  // scale 1 gives 3 * 15 + 6 = 51.
  return std::ceil(lines * m.lineSpacing + 6 * pixelScale);
}

double PaintStrip(Canvas& canvas, const Strip& strip, double width, double pixelScale) {
  const double height = StripHeight(canvas, strip, width, pixelScale);
  canvas.Fill({0, 0, width, height}, {240, 240, 240});
  const TextMeasures m = canvas.Measures(kStripFace);
  // The first baseline is the top padding plus the ascent; each further line steps down by
  // lineSpacing.
  double y = 3 * pixelScale + m.ascent;
  // The readout keeps to its one line, so that the drawing stays put.
  std::string readout = strip.readout;
  std::replace(readout.begin(), readout.end(), '\n', ' ');
  canvas.Text(6 * pixelScale, y, readout, kStripFace, kStripText);
  // Wrapped with the same arguments as in StripHeight, so the lines drawn match the height filled.
  for (const StripLine& line : WrappedNotice(canvas, strip, width, pixelScale)) {
    y += m.lineSpacing;
    canvas.Text(6 * pixelScale, y, line.text, kStripFace, line.colour);
  }
  return height;
}

std::string ComparisonPointerText(const ComparisonLayout& layout,
                                  const std::vector<Condition>& conditions, double px) {
  const CompareScale& s = layout.scale;
  // The negated test also rejects a NaN width, so there is never a division by zero or NaN.
  if (!(layout.plot.width > 0)) return {};
  // A linear map from pixel to x. With the plot's left at 100, width 400 and x from 0 to 20, px
  // 300 gives x 10.
  const double x = s.xLow + (px - layout.plot.left) / layout.plot.width * (s.xHigh - s.xLow);
  if (!(x >= s.xLow && x <= s.xHigh)) return {};
  std::string text = DisplayText(CompareReadout(conditions, x));
  // The conditions side by side on the strip's one line.
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
    text.replace(at, 1, "   ");
  }
  return text;
}

void RunPageCommand(PageShell& shell, const PageCommands& commands, PageCommand command) {
  // An Error from any branch becomes a complaint box instead of leaving the command.
  try {
    if (command == PageCommand::kCopy) {
      shell.CopyPage(commands.page, commands.copyText);
    } else if (command == PageCommand::kPrint) {
      // Printing to a file proposes the picture's own name ("kalkis") in its
      // folder, never the caption, whose "t/m" would make a folder of it.
      shell.PrintPage(commands.page, PathUtf8(commands.saveName.stem()),
                      commands.saveName.parent_path());
    } else {
      const std::filesystem::path chosen = shell.ChoosePictureFile(commands.saveName);
      if (chosen.empty()) return;
      // Each guarded task path is checked against the chosen file before anything is written.
      // Empty paths are skipped, as a window with no task described holds an empty one.
      for (const std::filesystem::path& task : commands.tasks) {
        if (!task.empty()) RefuseOverwritingTask(chosen, task, "RESIM");
      }
      shell.WritePage(commands.page, chosen);
    }
  } catch (const Error& e) {
    shell.Complain(DisplayText(e.what()));
  }
}

PageCommands ComparisonCommands(const std::vector<Condition>& conditions,
                                const CsvDialect& dialect) {
  // The copy text is the conditions' table in the given dialect; the save name takes the first
  // format's extension.
  PageCommands commands{ComparisonPage(conditions),
                        std::string("karsilastirma.") + kPictureFormats[0].name,
                        TableText(ConditionTable(conditions), dialect),
                        {}};
  for (const Condition& c : conditions) commands.tasks.push_back(PathFromUtf8(c.path));
  return commands;
}

WindowScreens::WindowScreens(WindowShell& shell) : shell_(shell) {}

WindowScreens::WindowView& WindowScreens::View(Window w) {
  const auto found = views_.find(w);
  if (found != views_.end()) return found->second;
  // In the map before the shell makes the window, which may read it.
  WindowView& view = views_[w];
  // Only a Window listed in kWindowPlans gets a shell window; any other gets a view alone.
  for (const WindowPlan& plan : kWindowPlans) {
    if (plan.window == w) shell_.MakeWindow(plan, WindowPlace(plan, shell_.Screen()));
  }
  return view;
}

void WindowScreens::Changed(Window w) {
  // View runs first, so the window exists before the shell repaints, shows or captions it.
  View(w);
  shell_.Repaint(w);
}

void WindowScreens::Show(Window w) {
  View(w);
  shell_.ShowWindow(w);
}

void WindowScreens::Clear(Window w) {
  WindowView& view = View(w);
  // What was described is gone with the drawing.
  view.facts.x.clear();
  view.facts.y.clear();
  view.facts.loads.clear();
  // The curve is gone, so no station stays marked on an index into it.
  view.station = -1;
  DrawingScreens::Clear(w);
}

void WindowScreens::SetCaption(Window w, const std::string& text) {
  View(w);
  shell_.Caption(w, DisplayText(text));
}

std::string WindowScreens::AskText(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText, int left, int top) {
  // Checked before the prompt, so none opens after a close. It is checked again after, because
  // ClosedByUser cancels the running prompt, and that answer must not pass as the user's text.
  if (closedByUser_) throw Error(kClosedByUser);
  const ScreenArea screen = shell_.Screen();
  const PromptText text{DisplayText(prompt), DisplayText(title), DisplayText(defaultText)};
  // The shell calls this with the prompt's outer size once it knows it; the screen read above is
  // captured.
  const auto place = [&](int width, int height, int& x, int& y) {
    PromptPlace(left, top, width, height, screen, x, y);
  };
  const std::optional<std::string> answer =
      shell_.RunPrompt(text, PromptWidth(shell_.TitleWidth(text.title), screen), place);
  if (closedByUser_) throw Error(kClosedByUser);
  // A cancelled prompt answers with an empty string.
  return answer.value_or("");
}

void WindowScreens::ReportError(const std::string& message) {
  // The user who closed a window knows why the run ended.
  if (closedByUser_) return;
  shell_.ShowError(DisplayText(message));
}

std::filesystem::path WindowScreens::ChooseResultFile(const std::filesystem::path& refused,
                                                      const std::string& reason) {
  // Only the refused file's name is proposed, not its folder.
  return shell_.ChooseResultPlace(
      DisplayText(reason) + "\n\nSONUC DOSYASI ICIN BASKA BIR YER SECIN.", refused.filename());
}

void WindowScreens::DescribeRun(const std::string& title, const std::string& taskPath,
                                const std::string& resultPath) {
  title_ = title;
  taskPath_ = taskPath;
  resultPath_ = resultPath.empty() ? std::filesystem::path() : PathFromUtf8(resultPath);
  // Every planned window gets the task path, so its saves refuse to overwrite the task file; this
  // also makes each window.
  for (const WindowPlan& plan : kWindowPlans) {
    View(plan.window).facts.taskPath =
        taskPath.empty() ? std::filesystem::path() : PathFromUtf8(taskPath);
  }
}

void WindowScreens::DescribeLoads(const TaskData& task) {
  WindowFacts& facts = View(Window::Form1_Tarvelonda).facts;
  facts.loads = task.loads;
  facts.picture = InputCheckPictureText(task, taskPath_);
  // The input check's picture is proposed beside the result file with "_girdi" added.
  facts.saveName = BesideResultPicture(resultPath_, "_girdi");
}

void WindowScreens::DescribeCurve(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::string& caption) {
  WindowFacts& facts = View(Window::Form2_GRAFIK).facts;
  facts.x = x;
  facts.y = y;
  facts.picture = GraphPictureText(x, y, caption, title_, taskPath_);
  facts.saveName = BesideResultPicture(resultPath_, "");
}

void WindowScreens::DescribeFindings(const std::vector<Finding>& findings) {
  // Replaces the earlier notice rather than adding to it.
  View(Window::Form1_Tarvelonda).strip.notice = WarningLines(findings);
  Changed(Window::Form1_Tarvelonda);
}

void WindowScreens::DescribeResult(double total, double curveCentre, double loadsCentre,
                                   const std::vector<Finding>& findings) {
  std::vector<StripLine>& notice = View(Window::Form2_GRAFIK).strip.notice;
  notice = WarningLines(findings);
  // The summary comes first in the text colour, with the warnings under it.
  notice.insert(notice.begin(), {ResultSummary(total, curveCentre, loadsCentre), kStripText});
  Changed(Window::Form2_GRAFIK);
}

bool WindowScreens::Marker(Window w, double& x, double& y) {
  const WindowView& view = View(w);
  // The station must index both x and y, since their sizes are not tied together.
  if (view.station < 0 || view.station >= static_cast<int>(view.facts.x.size()) ||
      view.station >= static_cast<int>(view.facts.y.size())) {
    return false;
  }
  x = view.facts.x[view.station];
  y = view.facts.y[view.station];
  return true;
}

void WindowScreens::PaintWindow(Canvas& canvas, Window w, const Box& area, double pixelScale) {
  canvas.Fill(area, {255, 255, 255});
  PaintDrawing(canvas, drawing(w), area, pixelScale);
  double x = 0, y = 0, px = 0, py = 0;
  // Stops after the drawing when there is no marker or MapToBox returns false.
  if (!Marker(w, x, y) || !MapToBox(drawing(w).scale(), x, y, area, px, py)) return;
  // A ring of short chords, which every canvas draws alike.
  constexpr int kChords = 24;
  // A ring of radius 5 scaled pixels, drawn as 24 chords of 15 degrees each.
  const double r = 5 * pixelScale, step = 2 * 3.14159265358979323846 / kChords;
  for (int k = 0; k < kChords; ++k) {
    canvas.Line(px + r * std::cos(k * step), py + r * std::sin(k * step),
                px + r * std::cos((k + 1) * step), py + r * std::sin((k + 1) * step), {0, 0, 0},
                1.5 * pixelScale);
  }
}

void WindowScreens::PointerAt(Window w, double px, double py, const Box& area) {
  WindowView& view = View(w);
  view.strip.readout.clear();
  // Reset first, so a pointer off the area leaves no readout and no marker.
  view.station = -1;
  if (px >= area.left && py >= area.top && px <= area.right() && py <= area.bottom()) {
    // Several loads under the pointer: one line each.
    view.strip.readout = DisplayText(
        PointerReading(view.drawing.scale(), px - area.left, py - area.top, area.width, area.height,
                       view.facts.x, view.facts.y, view.facts.loads, view.station));
  }
  shell_.Repaint(w);
}

void WindowScreens::PointerLeft(Window w) {
  WindowView& view = View(w);
  view.strip.readout.clear();
  view.station = -1;
  shell_.Repaint(w);
}

PageCommands WindowScreens::Commands(Window w) {
  const WindowView& view = View(w);
  // An empty copy text puts only the image on the clipboard, and only the window's own task path
  // is guarded.
  return {PicturePage(view.drawing, view.facts.picture),
          view.facts.saveName,
          "",
          {view.facts.taskPath}};
}

void WindowScreens::ClosedByUser() {
  // The flag is set before the prompt is cancelled, so AskText sees it when RunPrompt returns and
  // throws.
  closedByUser_ = true;
  shell_.CancelPrompt();
}

}  // namespace tarvelonda
