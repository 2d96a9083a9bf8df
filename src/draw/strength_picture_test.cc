#include "draw/strength_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarvelonda {
namespace {

// A canvas that keeps what is painted on it; texts are 6 units wide per
// byte and 12 high, as a small face would be.
class RecordingCanvas : public Canvas {
 public:
  struct Stroke {
    double x1, y1, x2, y2;
    Rgb colour;
  };
  struct Words {
    double x, baseline;
    std::string text;
  };
  std::vector<Stroke> lines;
  std::vector<Words> texts;

  void Fill(const Box&, Rgb) override {}
  void Line(double x1, double y1, double x2, double y2, Rgb colour, double) override {
    lines.push_back({x1, y1, x2, y2, colour});
  }
  void Text(double x, double baseline, const std::string& text, const TextFace&, Rgb) override {
    texts.push_back({x, baseline, text});
  }
  TextMeasures Measures(const TextFace& face) override {
    return {face.points * 1.2, face.points * 0.3, face.points * 1.6};
  }
  double TextWidth(const std::string& text, const TextFace& face) override {
    return static_cast<double>(text.size()) * face.points * 0.7;
  }
  void Clip(const Box&) override {}
  void Unclip() override {}
  bool Says(const std::string& words) const {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const Words& w) { return w.text.find(words) != std::string::npos; });
  }
};

constexpr Rgb kRed{210, 0, 0};

// A box barge 40 m long and 10 m wide, with a lightship of 200 t spread
// evenly, and allowables at three read-out points (harbour too, when
// asked).
ShipData Barge(bool harbour) {
  ShipData ship;
  ship.file = "DUBA.toml";
  ship.name = "DUBA";
  ship.length = 40;
  ship.stations = {{0, {0, 5}, {0, 50}, 2}, {40, {0, 5}, {0, 50}, 4}};
  ship.lightship = {{0, 40, 200, "TEKNE", 38}};
  ship.hasAllowables = true;
  ship.allowables.hasHarbour = harbour;
  for (double x : {10.0, 20.0, 30.0}) {
    ship.allowables.rows.push_back({x, 100, 100, 1000, 500, {140, 140, 1400, 700}, 2});
  }
  return ship;
}

StrengthCondition Condition(const ShipData& ship, const std::string& file, double load) {
  return {file, "KALKIS", CalculateStrength(ship, {{15, 25, load, "AMBAR", 38}})};
}

TEST(StrengthPicture, SamplesTheCurvesWhereTheyBendAndAtTheirExtremes) {
  const ShipData ship = Barge(false);
  const StrengthCondition c = Condition(ship, "kalkis.tsk", 200);
  const StrengthPicture p = StrengthPictureFor(ship, {c}, "9.9");
  ASSERT_EQ(p.curves.size(), 1u);
  EXPECT_TRUE(std::is_sorted(p.x.begin(), p.x.end()));
  for (double x : {0.0, 15.0, 25.0, 40.0, c.result.momentMin.x}) {
    EXPECT_NE(std::find(p.x.begin(), p.x.end(), x), p.x.end()) << x;
  }
  // BM(20) = -P L / 8 + P a / 4 = -750 t m, the sagging extreme, drawn.
  EXPECT_NEAR(*std::min_element(p.curves[0].moment.begin(), p.curves[0].moment.end()), -750, 1e-6);
  EXPECT_GT(p.x.size(), 300u);  // smooth between the ends
  EXPECT_TRUE(p.loads);
  EXPECT_EQ(p.sea.shearDown, (std::vector<double>{-100, -100, -100}));
  EXPECT_EQ(p.sea.momentDown, (std::vector<double>{-500, -500, -500}));
  // 750 of 500 sagging at the read-out point x = 20 only.
  ASSERT_EQ(p.exceeded.size(), 1u);
  EXPECT_TRUE(p.exceeded[0].moment);
  EXPECT_EQ(p.exceeded[0].x, 20);
  EXPECT_NE(p.notes.back().find("SINIR DURUMU: ASILDI"), std::string::npos) << p.notes.back();
  EXPECT_NE(p.footer.find("TARVELONDA 9.9"), std::string::npos);
}

TEST(StrengthPicture, ComparedConditionsHaveTheEnvelopeOfTheirValues) {
  const ShipData ship = Barge(true);
  const StrengthPicture p = StrengthPictureFor(
      ship,
      {Condition(ship, "a.tsk", 200), Condition(ship, "b.tsk", 50), Condition(ship, "c.tsk", 0)},
      "9.9");
  ASSERT_EQ(p.curves.size(), 3u);
  EXPECT_FALSE(p.loads);
  EXPECT_EQ(p.notes.size(), 3u);
  for (size_t j = 0; j < p.x.size(); ++j) {
    double high = -INFINITY, low = INFINITY;
    for (const StrengthCurve& c : p.curves) {
      high = std::max(high, c.moment[j]);
      low = std::min(low, c.moment[j]);
    }
    EXPECT_EQ(p.momentHigh[j], high);
    EXPECT_EQ(p.momentLow[j], low);
  }
  // The empty condition floats level on the even lightship: no moment.
  const auto& none = p.curves[2].moment;
  EXPECT_NEAR(*std::max_element(none.begin(), none.end(),
                                [](double a, double b) { return std::abs(a) < std::abs(b); }),
              0, 1e-6);
  EXPECT_EQ(p.harbour.momentDown, (std::vector<double>{-700, -700, -700}));
}

TEST(StrengthPicture, LayoutKeepsEveryPartOnThePageInOrder) {
  const ShipData ship = Barge(true);
  const StrengthPicture one = StrengthPictureFor(ship, {Condition(ship, "a.tsk", 200)}, "9.9");
  const StrengthPicture three = StrengthPictureFor(
      ship,
      {Condition(ship, "a.tsk", 200), Condition(ship, "b.tsk", 50), Condition(ship, "c.tsk", 0)},
      "9.9");
  struct Case {
    const StrengthPicture& picture;
    Box page;
    double scale;
    size_t panels;
  };
  const Case cases[] = {
      {one, {0, 0, kPicturePageWidth, kPicturePageHeight}, 1, 3},
      {one, {0, 0, 3300, 2300}, 3.125, 3},  // a page printed at 300 dpi
      {one, {20, 10, 800, 600}, 1, 3},      // a small window, off the origin
      {one, {0, 0, 500, 700}, 1, 3},        // narrower than the notes: they break
      {three, {0, 0, kPicturePageWidth, kPicturePageHeight}, 1, 2},
      {three, {0, 0, 800, 600}, 1, 2},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    const StrengthLayout layout = LayOutStrength(canvas, c.picture, c.page, c.scale);
    const std::string name = std::to_string(c.page.width) + "x" + std::to_string(c.page.height);
    ASSERT_EQ(layout.panels.size(), c.panels) << name;
    // The title and notes, broken to the page's width, each line below
    // the one before.
    ASSERT_GE(layout.header.size(), c.picture.notes.size() + 1) << name;
    EXPECT_TRUE(layout.header[0].title);
    double above = c.page.top;
    for (const StrengthTextLine& line : layout.header) {
      EXPECT_GT(line.baseline, above) << name << ": " << line.text;
      const TextFace face{"", line.title ? 11.0 : 8.5, line.title};
      EXPECT_LE(line.x + canvas.TextWidth(line.text, face), c.page.right()) << name << line.text;
      above = line.baseline;
    }
    for (const StrengthPanel& panel : layout.panels) {
      EXPECT_TRUE(c.page.Contains(panel.plot)) << name;
      EXPECT_GT(panel.plot.height, 50 * c.scale) << name;
      EXPECT_GT(panel.plot.top, above) << name;  // below the notes and the panel before
      EXPECT_EQ(panel.plot.left, layout.panels[0].plot.left) << name;  // one x scale
      EXPECT_EQ(panel.plot.width, layout.panels[0].plot.width) << name;
      EXPECT_LT(panel.low, panel.high) << name;
      above = panel.plot.bottom();
    }
    ASSERT_FALSE(layout.footer.empty()) << name;
    EXPECT_GT(layout.footer.front().baseline, above) << name;
    EXPECT_LE(layout.footer.back().baseline, c.page.bottom()) << name;
    // AP and FP at the plot's ends.
    double px = 0, py = 0;
    PanelPoint(layout, layout.panels[0], 0, 0, px, py);
    EXPECT_DOUBLE_EQ(px, layout.panels[0].plot.left) << name;
    PanelPoint(layout, layout.panels.back(), 40, 0, px, py);
    EXPECT_DOUBLE_EQ(px, layout.panels.back().plot.right()) << name;
  }
}

TEST(StrengthPicture, PaintsTheCurvesWithinTheirPlotsAndTheAllowablesInRed) {
  for (const bool harbour : {false, true}) {
    const ShipData ship = Barge(harbour);
    const StrengthPicture picture =
        StrengthPictureFor(ship, {Condition(ship, "kalkis.tsk", 200)}, "9.9");
    RecordingCanvas canvas;
    const Box page{0, 0, kPicturePageWidth, kPicturePageHeight};
    PaintStrength(canvas, picture, page, 1);
    const StrengthLayout layout = LayOutStrength(canvas, picture, page, 1);
    for (const char* words :
         {"BOYUNA MUKAVEMET (SAKIN SU)  -  DUBA  -  kalkis.tsk  -  KALKIS",
          "AGIRLIK VE SEPHIYE (t/m)", "KESME KUVVETI (t)", "EGILME MOMENTI (t m", "DENIZ SINIRI",
          "X (m, AP'DEN)", "TA = ", "DUBA.toml"}) {
      EXPECT_TRUE(canvas.Says(words)) << words;
    }
    EXPECT_EQ(canvas.Says("LIMAN SINIRI"), harbour);
    size_t red = 0;
    for (const auto& l : canvas.lines) {
      EXPECT_TRUE(l.x1 >= 0 && l.x2 <= page.right() && l.y1 >= 0 && l.y2 <= page.bottom());
      if (!(l.colour == kRed)) continue;
      ++red;
      // Every red line lies in the SF or the BM plot, or in a legend.
      const bool inPlot = std::any_of(
          layout.panels.begin() + 1, layout.panels.end(), [&](const StrengthPanel& panel) {
            const Box& b = panel.plot;
            return l.x1 >= b.left - 6 && l.x2 <= b.right() + 6 &&
                   std::min(l.y1, l.y2) >= b.top - 40 && std::max(l.y1, l.y2) <= b.bottom() + 6;
          });
      EXPECT_TRUE(inPlot) << l.x1 << "," << l.y1;
    }
    // Sea envelopes: two lines of two segments on each of two panels,
    // legends, and the exceedance's cross; the harbour's dashes add many.
    EXPECT_GE(red, 8u + 2 + 2);
    if (harbour) {
      EXPECT_GT(red, 30u);
    }
  }
}

TEST(StrengthPicture, SvgIsTheSamePictureInAFile) {
  const ShipData ship = Barge(true);
  const StrengthPicture picture = StrengthPictureFor(
      ship, {Condition(ship, "a.tsk", 200), Condition(ship, "b & c.tsk", 50)}, "9.9");
  const std::string svg = StrengthSvg(picture);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("width=\"1648\" height=\"1168\""), std::string::npos);
  EXPECT_NE(svg.find(">BOYUNA MUKAVEMET KARSILASTIRMASI (SAKIN SU)  -  DUBA  -  2 YUKLEME KOSULU<"),
            std::string::npos);
  EXPECT_NE(svg.find("b &amp; c.tsk"), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"rgb(210,0,0)\""), std::string::npos);  // the allowables
  EXPECT_NE(svg.find(">EN BUYUK / EN KUCUK<"), std::string::npos);
  EXPECT_EQ(svg.find(">AGIRLIK VE SEPHIYE"), std::string::npos);  // compared: SF and BM only
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  const Page page = StrengthPage(picture);
  EXPECT_EQ(page.svg(), svg);
  EXPECT_EQ(page.title, picture.title);
}

}  // namespace
}  // namespace tarvelonda
