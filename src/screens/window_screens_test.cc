/*
 * Checks the window layer against recording fakes: RecordingShell stands for the toolkit that
 * makes windows and runs prompts, RecordingCanvas for painting, and RecordingPageShell for a
 * window's save, copy and print commands. Each test builds a WindowScreens over a fresh shell and
 * drives it through describing, pointing, prompting or closing. It then compares what the fakes
 * logged with exact positions, texts and counts. The fakes' measures are fixed (7 pixels per title
 * byte, 1 unit per text byte, 10 per line), so every expected pixel number follows from them
 * alone. Strip painting and the comparison readout are tested through free functions, without a
 * window.
 */
#include "screens/window_screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/error.h"

namespace tarvelonda {
namespace {

// A shell that logs what the layer asks of it and answers prompts from
// a script.
class RecordingShell : public WindowShell {
 public:
  // Every test starts from the screen below: 120 dpi, a scale of 1.25, and a work area that stops
  // 40 pixels above the screen's bottom.
  ScreenArea Screen() override { return screen; }
  void MakeWindow(const WindowPlan& plan, const PixelBox& place) override {
    made.push_back(plan.name);
    places.push_back(place);
    captions[plan.window] = plan.caption;
  }
  void ShowWindow(Window w) override { shown.push_back(w); }
  void Caption(Window w, const std::string& utf8) override { captions[w] = utf8; }
  void Repaint(Window w) override { ++repaints[w]; }
  // Hands the layer's placement callback the prompt width and the fixed outerHeight, so promptX
  // and promptY record where the layer put the prompt. It then runs duringPrompt, which lets a
  // test close a window while the prompt is open.
  std::optional<std::string> RunPrompt(
      const PromptText& text, int width,
      const std::function<void(int, int, int&, int&)>& place) override {
    prompts.push_back(text);
    widths.push_back(width);
    place(width, outerHeight, promptX, promptY);
    if (duringPrompt) duringPrompt();
    // Answers are consumed front first; with none left, or after CancelPrompt, the prompt reads as
    // dismissed.
    if (cancelled || answers.empty()) return std::nullopt;
    std::string answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void CancelPrompt() override { cancelled = true; }
  // Fixed at 7 pixels per byte, so a title of 100 bytes measures 700 and one of 400 bytes measures
  // 2800.
  double TitleWidth(const std::string& utf8) override { return 7.0 * utf8.size(); }
  void ShowError(const std::string& utf8) override { errors.push_back(utf8); }
  // Records the given reason as an error and proposes the offered name unchanged, so a test can
  // check both.
  std::filesystem::path ChooseResultPlace(const std::string& message,
                                          const std::filesystem::path& fileName) override {
    errors.push_back(message);
    return fileName;
  }

  ScreenArea screen{120, 1.25, {-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1040}};
  // The prompt's outer height passed to the placement callback; the bottom clamp in the prompt
  // test subtracts it (1040 - 150 = 890).
  int outerHeight = 150;
  std::vector<std::string> made, answers, errors;
  std::vector<PixelBox> places;
  std::vector<Window> shown;
  std::map<Window, std::string> captions;
  std::map<Window, int> repaints;
  std::vector<PromptText> prompts;
  std::vector<int> widths;
  int promptX = 0, promptY = 0;
  bool cancelled = false;
  std::function<void()> duringPrompt;
};

// A canvas whose texts are one unit wide per byte and a line high, and
// that keeps what is painted on it.
class RecordingCanvas : public Canvas {
 public:
  void Fill(const Box& b, Rgb) override { fills.push_back(b); }
  void Line(double, double, double, double, Rgb, double) override { ++lines; }
  void Text(double, double baseline, const std::string& text, const TextFace&,
            Rgb colour) override {
    texts.push_back({text, colour});
    baselines.push_back(baseline);
  }
  // The 10 here is the line height that the strip test multiplies by its line count.
  TextMeasures Measures(const TextFace&) override { return {8, 2, 10}; }
  double TextWidth(const std::string& text, const TextFace&) override {
    return static_cast<double>(text.size());
  }
  void Clip(const Box&) override {}
  void Unclip() override {}

  std::vector<Box> fills;
  std::vector<StripLine> texts;
  std::vector<double> baselines;
  int lines = 0;
};

// A window's commands as a toolkit would run them, logged.
class RecordingPageShell : public PageShell {
 public:
  std::filesystem::path ChoosePictureFile(const std::filesystem::path& proposed) override {
    log.push_back("choose " + proposed.generic_string());
    return chosen;
  }
  void WritePage(const Page&, const std::filesystem::path& path) override {
    log.push_back("write " + path.generic_string());
  }
  void CopyPage(const Page&, const std::string& text) override { log.push_back("copy " + text); }
  void PrintPage(const Page&, const std::string& docName,
                 const std::filesystem::path& folder) override {
    log.push_back("print " + docName + " in " + folder.generic_string());
    // Lets a test make printing fail, to see the layer turn the thrown Error into a complaint.
    if (printFails) throw Error("YAZICIYA GONDERILEMEDI");
  }
  void Complain(const std::string& message) override { log.push_back("complain " + message); }

  std::filesystem::path chosen;
  bool printFails = false;
  std::vector<std::string> log;
};

// Constructing WindowScreens makes nothing; the first Show makes the window, and the draw that
// follows on it makes no second one.
TEST(WindowScreens, WindowsMadeOnFirstUseWhereThePlanPutsThem) {
  RecordingShell shell;
  WindowScreens screens(shell);
  EXPECT_TRUE(shell.made.empty());
  screens.Show(Window::Form2_GRAFIK);
  screens.DrawLine(Window::Form2_GRAFIK, 0, 0, 1, 1, kBlue);
  ASSERT_EQ(shell.made, std::vector<std::string>{"Form2_GRAFIK"});
  // 120 dpi: 12 pixels per 144 twips, from the screen's own corner.
  EXPECT_EQ(shell.places[0], (PixelBox{-1920 + 20, 161, 1001, 652}));
  EXPECT_EQ(shell.captions[Window::Form2_GRAFIK], "Grafik \xC3\x87izim");
  EXPECT_EQ(shell.shown, std::vector<Window>{Window::Form2_GRAFIK});
  // Only a window that was drawn on has a picture; the input window was not yet made, let alone
  // drawn.
  EXPECT_TRUE(screens.HasPicture(Window::Form2_GRAFIK));
  EXPECT_FALSE(screens.HasPicture(Window::Form1_Tarvelonda));
  // A caption from the task file, in the Turkish code page, reads right.
  screens.SetCaption(Window::Form1_Tarvelonda, "KALKI\xDE");
  // SetCaption on a window not yet made makes it too, so two windows now exist.
  EXPECT_EQ(shell.made.size(), 2u);
  EXPECT_EQ(shell.captions[Window::Form1_Tarvelonda], "KALKI\xC5\x9E");
}

// Each case runs with a fresh shell scripted to answer E, so the placement recorded belongs to
// that case alone.
TEST(WindowScreens, PromptsWidenForTheirTitleAndStayInTheWorkArea) {
  struct Case {
    std::string title;
    int left, top;  // twips
    int width, x, y;
  };
  // Work area x -1920..0, y 0..1040; a prompt 150 high; 120 dpi; usual
  // width 460 x 1.25 = 575.
  const Case cases[] = {
      {"", 1440, 1440, 575, -1920 + 120, 120},
      {std::string(100, 'A'), 1440, 1440, 820, -1920 + 120, 120},
      {std::string(400, 'A'), 1440, 1440, 1904, -1904, 120},  // as wide as it may be
      {"", 30000, 30000, 575, -575, 1040 - 150},              // kept inside
  };
  // At 120 dpi, 1440 twips is 120 pixels, so the first two cases sit 120 in from the work area's
  // corner. A 400-byte title measures 2800 and is cut to 1904, and the prompt moves left so it
  // still ends at x 0. At 30000 twips the prompt would fall off the work area, so it is pulled
  // back to end at x 0 and y 1040.
  for (const Case& c : cases) {
    RecordingShell shell;
    shell.answers = {"E"};
    WindowScreens screens(shell);
    // The question arrives in the task file's code page and reaches the shell as UTF-8, as the
    // prompt-text check below compares.
    EXPECT_EQ(screens.AskText("SORU \xDD", c.title, "H", c.left, c.top), "E");
    EXPECT_EQ(shell.widths.back(), c.width) << c.title.size();
    EXPECT_EQ(shell.promptX, c.x) << c.title.size();
    EXPECT_EQ(shell.promptY, c.y) << c.title.size();
    EXPECT_EQ(shell.prompts.back().prompt, "SORU \xC4\xB0");
  }
}

TEST(WindowScreens, ClosingAWindowEndsTheRunQuietly) {
  RecordingShell shell;
  WindowScreens screens(shell);
  // Cancelled by the user: an empty answer, the run goes on.
  EXPECT_EQ(screens.AskText("P", "T", "D", 0, 0), "");
  // A window closed while the run waits in a prompt.
  shell.duringPrompt = [&] { screens.ClosedByUser(); };
  // One answer is scripted, yet the close during the prompt cancels it, so the answer is never
  // returned.
  shell.answers = {"E"};
  try {
    screens.AskText("P", "T", "D", 0, 0);
    FAIL() << "a closed window must end the run";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), kClosedByUser);
  }
  // ClosedByUser reached the shell's CancelPrompt, which is what made the open prompt return
  // nothing.
  EXPECT_TRUE(shell.cancelled);
  // No further prompt is shown, and the failure is not reported again.
  EXPECT_THROW(screens.AskText("P", "T", "D", 0, 0), Error);
  // Two prompts: the dismissed one and the one interrupted by the close; the call after the close
  // threw before prompting.
  EXPECT_EQ(shell.prompts.size(), 2u);
  screens.ReportError("PENCERE KAPATILDI");
  // Once the run is closed, reported errors are dropped instead of shown.
  EXPECT_TRUE(shell.errors.empty());
}

TEST(WindowScreens, DescriptionsNameThePicturesBesideTheResult) {
  RecordingShell shell;
  WindowScreens screens(shell);
  TaskData task;
  task.loads = {{0, 40, 80, "AMBAR 1", 38}};
  // Without a result file there is no name to propose.
  screens.DescribeRun("KALKIS", "/gemi/kalkis.tsk", "");
  screens.DescribeLoads(task);
  // The input window gets no save name when DescribeRun was given an empty result path.
  EXPECT_TRUE(screens.facts(Window::Form1_Tarvelonda).saveName.empty());

  screens.DescribeRun("KALKIS", "/gemi/kalkis.tsk", "/gemi/KALKIS.OUT");
  screens.DescribeLoads(task);
  screens.DescribeCurve({0, 10}, {1, 2}, "YUK EGRISI");
  const WindowFacts& input = screens.facts(Window::Form1_Tarvelonda);
  const WindowFacts& graph = screens.facts(Window::Form2_GRAFIK);
  // Both names come from the result file's stem in its folder, the input window's with _girdi
  // added; the task file's name plays no part.
  EXPECT_EQ(input.saveName, std::filesystem::path("/gemi/KALKIS_girdi.png"));
  EXPECT_EQ(graph.saveName, std::filesystem::path("/gemi/KALKIS.png"));
  EXPECT_EQ(graph.taskPath, std::filesystem::path("/gemi/kalkis.tsk"));
  EXPECT_EQ(input.loads.size(), 1u);
  EXPECT_FALSE(graph.picture.header.empty());
  // Clearing forgets what was described with the drawing.
  screens.Clear(Window::Form2_GRAFIK);
  screens.Clear(Window::Form1_Tarvelonda);
  // graph and input are references into the layer's facts, so the clear shows through them.
  EXPECT_TRUE(graph.x.empty());
  EXPECT_TRUE(input.loads.empty());
  // The save name survives Clear, since it comes from the run and not from the drawing.
  EXPECT_EQ(graph.saveName, std::filesystem::path("/gemi/KALKIS.png"));

  // The result file placed elsewhere: the reason, and the name proposed.
  EXPECT_EQ(screens.ChooseResultFile("/salt/okunur/KALKIS.OUT", "YAZILAMADI"),
            std::filesystem::path("KALKIS.OUT"));
  // ChooseResultFile proposes only the file name and joins the caller's reason to a fixed request
  // for another place; the fake shell logged that text as an error.
  EXPECT_EQ(shell.errors.back(), "YAZILAMADI\n\nSONUC DOSYASI ICIN BASKA BIR YER SECIN.");
}

TEST(WindowScreens, ReadoutAndMarkerUnderThePointer) {
  RecordingShell shell;
  WindowScreens screens(shell);
  const Window w = Window::Form2_GRAFIK;
  // User scale runs from x 0 to 40 left to right; over the 400-pixel-wide area that is 10 pixels
  // per metre.
  screens.SetUserScale(w, 0, 10, 40, 0);
  screens.DescribeCurve({0, 10, 20, 30, 40}, {1, 2, 3, 4, 5}, "EGRI");
  // The drawing area 400 x 100 below a strip 30 high: x 20 is at 200.
  const Box area{0, 30, 400, 100};
  const int before = shell.repaints[w];
  // Pixel 201 is x 20.1, which falls at the station x 20, the third of five, whose value 3 both
  // the readout and the marker report.
  screens.PointerAt(w, 201, 80, area);
  EXPECT_EQ(screens.strip(w).readout, "KESIT 3   X = 20.000 m   Q = 3.00 t/m");
  double x = 0, y = 0;
  ASSERT_TRUE(screens.Marker(w, x, y));
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 3);
  EXPECT_GT(shell.repaints[w], before);
  // The window's drawing, and a ring of short lines around the station.
  screens.DrawLine(w, 0, 0, 40, 0, kBlue);
  RecordingCanvas marked;
  screens.PaintWindow(marked, w, area, 1);
  ASSERT_FALSE(marked.fills.empty());
  EXPECT_EQ(marked.fills[0].top, 30);
  // One line from DrawLine plus 24 for the marker ring.
  EXPECT_EQ(marked.lines, 1 + 24);
  // Over the strip, and after leaving, nothing is read or marked.
  screens.PointerAt(w, 201, 10, area);
  // y 10 lies inside the 30-high strip above the area, so nothing is read there.
  EXPECT_EQ(screens.strip(w).readout, "");
  EXPECT_FALSE(screens.Marker(w, x, y));
  screens.PointerAt(w, 201, 80, area);
  screens.PointerLeft(w);
  EXPECT_EQ(screens.strip(w).readout, "");
  EXPECT_FALSE(screens.Marker(w, x, y));
  RecordingCanvas unmarked;
  screens.PaintWindow(unmarked, w, area, 1);
  // Only the drawn line remains; the marker ring went with the pointer.
  EXPECT_EQ(unmarked.lines, 1);
}

TEST(WindowScreens, StripHoldsTheReadoutOnOneLineAndTheNoticeWrapped) {
  RecordingShell shell;
  WindowScreens screens(shell);
  const Window w = Window::Form2_GRAFIK;
  screens.DescribeResult(100, 50, 49, {{Level::kWarning, 39, "YUK 2: BITIM ONCE", {}}});
  Strip strip = screens.strip(w);
  // A readout with a line break, to show that the strip joins it with a space into one line.
  strip.readout = "AMBAR 1\nAMBAR 2";
  const std::string summary =
      "TOPLAM YUK 100.00 t   EGRININ AGIRLIK MERKEZI 50.000 m   "
      "YUKLERIN KENDI AGIRLIK MERKEZI 49.000 m";
  RecordingCanvas wide;
  // Width 200 fits each line, so readout, summary and notice take one line each, under one
  // background fill as high as the strip.
  const double height = PaintStrip(wide, strip, 200, 1);
  const std::vector<StripLine> expected = {
      {"AMBAR 1 AMBAR 2", kStripText},
      {summary, kStripText},
      {"SATIR 39: UYARI: YUK 2: BITIM ONCE", kStripWarning},
  };
  EXPECT_EQ(wide.texts, expected);
  EXPECT_EQ(height, 3 * 10 + 6);
  ASSERT_EQ(wide.fills.size(), 1u);
  EXPECT_EQ(wide.fills[0].height, height);
  // Baselines step by the line height of 10.
  EXPECT_EQ(wide.baselines, (std::vector<double>{11, 21, 31}));
  // Narrow, the notice wraps and the strip grows; the readout keeps one line.
  RecordingCanvas narrow;
  // Width 52 is narrower than the summary and the notice, so they wrap; the strip still measures
  // line count x 10 + 6.
  const double narrowHeight = PaintStrip(narrow, strip, 52, 1);
  EXPECT_GT(narrow.texts.size(), expected.size());
  EXPECT_EQ(narrowHeight, narrow.texts.size() * 10 + 6);
  EXPECT_EQ(narrow.texts.front(), expected.front());
  EXPECT_EQ(narrow.texts.back().colour, kStripWarning);
  RecordingCanvas canvas;
  // At scale 2 the padding of 6 becomes 12, and an empty strip still keeps one line.
  EXPECT_EQ(StripHeight(canvas, {}, 52, 2), 10 + 12);
}

TEST(WindowScreens, PictureCommandsGuardTheTaskAndSayWhatFailed) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvelonda_wl_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path task = dir / "kalkis.tsk";
  std::ofstream(task) << "X";
  RecordingShell shell;
  WindowScreens screens(shell);
  screens.DescribeRun("KALKIS", task.string(), (dir / "KALKIS.OUT").string());
  screens.DescribeCurve({0, 10}, {1, 2}, "EGRI");
  const PageCommands commands = screens.Commands(Window::Form2_GRAFIK);

  RecordingPageShell page;
  // chosen is empty, so the choice counts as cancelled and nothing is written: log[0] is only the
  // choice.
  RunPageCommand(page, commands, PageCommand::kSave);  // cancelled
  page.chosen = task;
  // Choosing the task file itself is refused with a complaint beginning RESIM, which gives log[1]
  // and log[2].
  RunPageCommand(page, commands, PageCommand::kSave);
  page.chosen = dir / "resim.svg";
  RunPageCommand(page, commands, PageCommand::kSave);
  // The graph window's copy text is empty, logged as copy followed by nothing.
  RunPageCommand(page, commands, PageCommand::kCopy);
  page.printFails = true;
  // The print failure thrown by the fake is caught and logged as a complaint carrying its message,
  // log[7].
  RunPageCommand(page, commands, PageCommand::kPrint);
  const std::string folder = dir.generic_string();
  // Eight entries: three choices, one complaint, one write, one copy, and one print with its
  // complaint.
  ASSERT_EQ(page.log.size(), 8u);
  EXPECT_EQ(page.log[0], "choose " + folder + "/KALKIS.png");
  EXPECT_EQ(page.log[1], "choose " + folder + "/KALKIS.png");
  EXPECT_EQ(page.log[2].rfind("complain RESIM ", 0), 0u) << page.log[2];
  EXPECT_EQ(page.log[4], "write " + folder + "/resim.svg");
  EXPECT_EQ(page.log[5], "copy ");
  EXPECT_EQ(page.log[6], "print KALKIS in " + folder);
  EXPECT_EQ(page.log[7], "complain YAZICIYA GONDERILEMEDI");
  std::filesystem::remove_all(dir);
}

TEST(WindowScreens, ComparisonReadAtThePointersX) {
  const std::vector<Condition> conditions = {
      Condition{"/gemi/kalkis.tsk", "KALKIS", {0, 50}, {100, 100}, 5000, 25, 25, 0, ""},
      Condition{"/gemi/varis.tsk", "VARIS", {0, 50}, {50, 50}, 2500, 25, 25, 0, ""},
  };
  ComparisonLayout layout;
  layout.scale = ScaleFor(conditions);
  layout.plot = {100, 20, 500, 300};
  // The plot spans pixels 100 to 600 for x 0 to 50, so pixel 350, halfway, reads x 25 and each
  // task's curve value there.
  const std::string text = ComparisonPointerText(layout, conditions, 350);
  EXPECT_EQ(text.rfind("X = 25.", 0), 0u) << text;
  EXPECT_NE(text.find("kalkis.tsk: 100.00 t/m   varis.tsk: 50.00 t/m"), std::string::npos) << text;
  // Pixels just outside the plot, and a layout left at its default, read nothing.
  EXPECT_EQ(ComparisonPointerText(layout, conditions, 99), "");
  EXPECT_EQ(ComparisonPointerText(layout, conditions, 601), "");
  EXPECT_EQ(ComparisonPointerText({}, conditions, 350), "");

  // The comparison's commands propose a fixed picture name and carry both tasks and a copy text
  // naming each.
  const PageCommands commands = ComparisonCommands(conditions, kRfc4180Csv);
  EXPECT_EQ(commands.saveName, std::filesystem::path("karsilastirma.png"));
  EXPECT_EQ(commands.tasks.size(), 2u);
  EXPECT_NE(commands.copyText.find("varis.tsk"), std::string::npos);
}

}  // namespace
}  // namespace tarvelonda
