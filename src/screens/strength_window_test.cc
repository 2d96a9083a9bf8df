/*
 * Tests the strength window with a fake canvas and page shell. The canvas measures text in
 * proportion to its point size and keeps the texts and the vertical lines drawn in the pointer
 * colour. The page shell logs each request and answers the file dialog with `chosen`. The tests
 * check the pointer readout, the pointer line and the warning list, and that a save is placed
 * beside the task and refused over it.
 */
#include "screens/strength_window.h"

#include <gtest/gtest.h>

#include "base/format.h"

namespace tarvelonda {
namespace {

// A canvas whose texts are 6 units wide per byte and 12 high; it keeps
// the texts and counts the lines.
class RecordingCanvas : public Canvas {
 public:
  void Fill(const Box&, Rgb) override {}
  void Line(double x1, double y1, double x2, double y2, Rgb colour, double) override {
    // Only vertical lines in the pointer colour are kept, so the picture's other lines do not
    // count.
    if (x1 == x2 && colour == Rgb{120, 120, 120}) pointerLines.push_back({x1, y1, x2, y2});
  }
  void Text(double, double, const std::string& text, const TextFace&, Rgb colour) override {
    texts.push_back({text, colour});
  }
  TextMeasures Measures(const TextFace& face) override {
    // All three measures scale with the face's point size, so layouts here depend only on the
    // sizes the code asks for.
    return {face.points * 1.2, face.points * 0.3, face.points * 1.6};
  }
  double TextWidth(const std::string& text, const TextFace& face) override {
    // Width grows with the byte count: 0.7 of the point size per byte.
    return static_cast<double>(text.size()) * face.points * 0.7;
  }
  void Clip(const Box&) override {}
  void Unclip() override {}

  std::vector<StripLine> texts;
  std::vector<Box> pointerLines;
};

class RecordingPageShell : public PageShell {
 public:
  // An empty `chosen`, as at first, answers like a cancelled dialog.
  std::filesystem::path ChoosePictureFile(const std::filesystem::path& proposed) override {
    log.push_back("choose " + proposed.generic_string());
    return chosen;
  }
  void WritePage(const Page& page, const std::filesystem::path& path) override {
    log.push_back("write " + path.generic_string() + " " + page.title);
  }
  void CopyPage(const Page&, const std::string&) override { log.push_back("copy"); }
  void PrintPage(const Page&, const std::string& docName,
                 const std::filesystem::path& folder) override {
    log.push_back("print " + docName + " in " + folder.generic_string());
  }
  void Complain(const std::string& message) override { log.push_back("complain " + message); }

  std::filesystem::path chosen;
  std::vector<std::string> log;
};

// A box barge 40 m long, its lightship spread evenly, with allowables at
// three read-out points (or none).
ShipData Barge(bool allowables) {
  ShipData ship;
  ship.name = "DUBA";
  ship.length = 40;
  ship.stations = {{0, {0, 5}, {0, 50}, 2}, {40, {0, 5}, {0, 50}, 4}};
  ship.lightship = {{0, 40, 200, "TEKNE", 38}};
  ship.hasAllowables = allowables;
  if (allowables) {
    // Allowables are given at x 10, 20 and 30 only when asked for.
    for (double x : {10.0, 20.0, 30.0}) {
      ship.allowables.rows.push_back({x, 100, 100, 1000, 500, {140, 140, 1400, 700}, 2});
    }
  }
  return ship;
}

StrengthCondition Loaded(const ShipData& ship, const std::string& file, double load) {
  // Each condition carries one load entry from 15 to 25 of the given size.
  return {file, "KALKIS", CalculateStrength(ship, {{15, 25, load, "AMBAR", 38}})};
}

// The pixel column of x on the laid-out plots.
double Column(const StrengthLayout& layout, double x) {
  double px = 0, py = 0;
  // The plot is mapped at y 0 and only the pixel column is kept.
  PanelPoint(layout, layout.panels.front(), x, 0, px, py);
  return px;
}

TEST(StrengthPointerText, ReadsShearMomentAndTheirSharesAtThePointer) {
  const ShipData ship = Barge(true);
  const std::vector<StrengthCondition> one{Loaded(ship, "/d/kosul.tsk", 100)};
  RecordingCanvas canvas;
  const StrengthLayout layout =
      LayOutStrength(canvas, StrengthPictureFor(ship, one, "1"), {0, 0, 1200, 800}, 1);
  StrengthPoint p = StrengthAt(one[0].result, 20);
  MeasureAgainstAllowables(ship, p);
  // A moment near zero would let the text comparison pass on empty values.
  ASSERT_GT(std::abs(p.moment), 1);
  // The expected text is built from the same StrengthAt and MeasureAgainstAllowables calls that
  // the code under test makes.
  EXPECT_EQ(StrengthPointerText(layout, ship, one, Column(layout, 20)),
            "X = 20.000 m   KESME " + FormatPlain(p.shear, 1) + " t %" +
                FormatPlain(p.shearSea.percent, 1) + "  MOMENT " + FormatPlain(p.moment, 1) +
                " t m %" + FormatPlain(p.momentSea.percent, 1));
  // Off the plots' x range nothing is read.
  EXPECT_EQ(StrengthPointerText(layout, ship, one, layout.panels.front().plot.left - 2), "");
  // Two pixels past either edge of the plot lies outside the x range.
  EXPECT_EQ(StrengthPointerText(layout, ship, one, layout.panels.front().plot.right() + 2), "");

  // Conditions compared are named by their file; without allowables
  // there is no share.
  const ShipData bare = Barge(false);
  const std::vector<StrengthCondition> two{Loaded(bare, "/d/a.tsk", 100),
                                           Loaded(bare, "/d/b.tsk", 50)};
  const StrengthLayout both =
      LayOutStrength(canvas, StrengthPictureFor(bare, two, "1"), {0, 0, 1200, 800}, 1);
  const std::string text = StrengthPointerText(both, bare, two, Column(both, 10));
  EXPECT_EQ(text.rfind("X = 10.000 m   a.tsk: KESME ", 0), 0u) << text;
  EXPECT_NE(text.find("   b.tsk: KESME "), std::string::npos) << text;
  // Without allowables no '%' appears anywhere in the text.
  EXPECT_EQ(text.find('%'), std::string::npos) << text;
}

TEST(StrengthView, PaintsTheReadoutOverThePictureAndMarksItsX) {
  const ShipData ship = Barge(true);
  StrengthView view(ship, {Loaded(ship, "/d/kosul.tsk", 100)}, "1",
                    {"UYARI: /d/kosul.tsk:24: SINIRI ASILDI"});
  EXPECT_EQ(view.Caption().rfind("TARVELONDA - BOYUNA MUKAVEMET (SAKIN SU)  -  DUBA", 0), 0u);
  RecordingCanvas first;
  view.Paint(first, 1200, 800, 1);
  EXPECT_TRUE(first.pointerLines.empty());
  ASSERT_GE(first.texts.size(), 2u);
  // texts[1] is the warning, painted after the readout's slot in the strip.
  EXPECT_EQ(first.texts[1].text, "UYARI: /d/kosul.tsk:24: SINIRI ASILDI");
  EXPECT_EQ(first.texts[1].colour, kStripWarning);

  // The strip's height moves the picture down: the pointer is read
  // against the picture as painted.
  RecordingCanvas probe;
  const Strip& strip = view.strip();
  // top is worked out separately from the view, with StripHeight, and the picture is laid out in
  // the same place, to find the column of x 20.
  const double top = StripHeight(probe, strip, 1200, 1);
  const StrengthLayout layout =
      LayOutStrength(probe, StrengthPictureFor(ship, {Loaded(ship, "/d/kosul.tsk", 100)}, "1"),
                     {0, top, 1200, 800 - top}, 1);
  const double px = Column(layout, 20);
  view.PointerAt(px, top + 50);
  EXPECT_EQ(view.strip().readout.rfind("X = 20.000 m   KESME ", 0), 0u) << view.strip().readout;
  RecordingCanvas second;
  view.Paint(second, 1200, 800, 1);
  // The readout is the first text painted.
  EXPECT_EQ(second.texts.front().text, view.strip().readout);
  ASSERT_EQ(second.pointerLines.size(), 1u);
  EXPECT_NEAR(second.pointerLines[0].left, px, 1e-9);

  // A long list of warnings is cut after the first few.
  const StrengthView many(ship, {Loaded(ship, "/d/kosul.tsk", 100)}, "1",
                          std::vector<std::string>(9, "UYARI"));
  // Six warnings plus one summary make seven lines, and 9 - 6 leaves 3.
  ASSERT_EQ(many.strip().notice.size(), 7u);
  EXPECT_EQ(many.strip().notice[6].text.rfind("... VE 3 UYARI DAHA", 0), 0u);

  // One pixel above top lies on the strip.
  view.PointerAt(px, top - 1);  // on the strip
  EXPECT_EQ(view.strip().readout, "");
  view.PointerAt(px, top + 50);
  view.PointerLeft();
  EXPECT_EQ(view.strip().readout, "");
  RecordingCanvas third;
  view.Paint(third, 1200, 800, 1);
  EXPECT_TRUE(third.pointerLines.empty());
}

TEST(StrengthView, SavesBesideTheTaskButNeverOverIt) {
  const ShipData ship = Barge(true);
  const StrengthView one(ship, {Loaded(ship, "/d/kosul.tsk", 100)}, "1");
  RecordingPageShell page;
  RunPageCommand(page, one.Commands(), PageCommand::kSave);  // cancelled
  page.chosen = "/d/kosul.tsk";
  RunPageCommand(page, one.Commands(), PageCommand::kSave);
  page.chosen = "/d/resim.svg";
  RunPageCommand(page, one.Commands(), PageCommand::kSave);
  RunPageCommand(page, one.Commands(), PageCommand::kPrint);
  // The six entries are a cancelled choose, a choose refused over the task, a choose followed by a
  // write, and one print.
  ASSERT_EQ(page.log.size(), 6u);
  EXPECT_EQ(page.log[0], "choose /d/kosul_mukavemet.png");
  EXPECT_EQ(page.log[2].rfind("complain ", 0), 0u) << page.log[2];
  EXPECT_EQ(page.log[4].rfind("write /d/resim.svg BOYUNA MUKAVEMET", 0), 0u) << page.log[4];
  // Printing uses the stem of the save name as the document name and the task's folder.
  EXPECT_EQ(page.log[5], "print kosul_mukavemet in /d");

  const StrengthView two(ship, {Loaded(ship, "/d/a.tsk", 100), Loaded(ship, "/d/b.tsk", 50)}, "1");
  // With several conditions the name has no folder.
  EXPECT_EQ(two.Commands().saveName, std::filesystem::path("mukavemet_karsilastirma.png"));
  EXPECT_EQ(two.Commands().tasks.size(), 2u);
}

}  // namespace
}  // namespace tarvelonda
