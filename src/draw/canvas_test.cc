#include "draw/canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace tarvelonda {
namespace {

// A canvas whose texts are one unit wide per byte.
class CountingCanvas : public Canvas {
 public:
  void Fill(const Box&, Rgb) override {}
  void Line(double, double, double, double, Rgb, double) override {}
  void Text(double, double, const std::string&, const TextFace&, Rgb) override {}
  TextMeasures Measures(const TextFace&) override { return {1, 0, 1}; }
  double TextWidth(const std::string& text, const TextFace&) override {
    return static_cast<double>(text.size());
  }
  void Clip(const Box&) override {}
  void Unclip() override {}
};

TEST(WrapText, BreaksAtBlanksWithinTheWidth) {
  struct Case {
    std::string text;
    double width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"TOPLAM YUK 10175.00 t", 40, {"TOPLAM YUK 10175.00 t"}},
      {"TOPLAM YUK 10175.00 t", 12, {"TOPLAM YUK", "10175.00 t"}},
      {"TOPLAM YUK 10175.00 t", 10, {"TOPLAM YUK", "10175.00 t"}},
      {"ABCDEFGHIJKLMNOP KISA", 8, {"ABCDEFGHIJKLMNOP", "KISA"}},
      {"BIR\nIKI UC", 5, {"BIR", "IKI", "UC"}},
      {"", 10, {""}},
  };
  CountingCanvas canvas;
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(canvas, c.text, {}, c.width), c.lines) << c.text << " at " << c.width;
  }
}

TEST(ClipToBox, KeepsThePartInsideTheBox) {
  const Box box{10, 20, 100, 50};  // x 10..110, y 20..70
  struct Case {
    std::array<double, 4> line;
    bool inside;
    std::array<double, 4> clipped;
  };
  const Case cases[] = {
      {{20, 30, 40, 60}, true, {20, 30, 40, 60}},        // wholly inside
      {{0, 45, 120, 45}, true, {10, 45, 110, 45}},       // across, both ends cut
      {{60, 0, 60, 100}, true, {60, 20, 60, 70}},        // down through it
      {{120, 45, 0, 45}, true, {110, 45, 10, 45}},       // reversed keeps its direction
      {{0, 10, 20, 30}, true, {10, 20, 20, 30}},         // through the corner region
      {{0, 0, 5, 100}, false, {}},                       // wholly left of it
      {{0, 80, 200, 90}, false, {}},                     // wholly below it
      {{0, 20, 5, 20}, false, {}},                       // on the top edge's line, outside
      {{10, 20, 110, 20}, true, {10, 20, 110, 20}},      // along the top edge
      {{-1e12, 45, 1e12, 45}, true, {10, 45, 110, 45}},  // far-off ends
  };
  for (const Case& c : cases) {
    auto [x1, y1, x2, y2] = c.line;
    const bool inside = ClipToBox(x1, y1, x2, y2, box);
    EXPECT_EQ(inside, c.inside) << c.line[0] << "," << c.line[1] << " " << c.line[2] << ","
                                << c.line[3];
    if (!inside || !c.inside) continue;
    EXPECT_NEAR(x1, c.clipped[0], 1e-9);
    EXPECT_NEAR(y1, c.clipped[1], 1e-9);
    EXPECT_NEAR(x2, c.clipped[2], 1e-9);
    EXPECT_NEAR(y2, c.clipped[3], 1e-9);
  }
}

TEST(MapToBox, MapsTheUserScaleOntoTheArea) {
  const Box area{100, 50, 400, 200};
  // The graph's scale: x to the right, values upwards (top > bottom).
  const UserScale up{0, 120, 120, -10};
  const UserScale flat{0, 5, 120, 5};
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    UserScale scale;
    double x, y;
    bool mapped;
    double px, py;
  };
  const Case cases[] = {
      {up, 0, 120, true, 100, 50},     // upper left corner
      {up, 120, -10, true, 500, 250},  // lower right corner
      {up, 60, 55, true, 300, 150},    // the middle
      {up, 180, 120, true, 700, 50},   // beyond the right edge, not cut
      {up, 1e300, 0, true, 100 + 1e6 + 400, 50 + 120.0 / 130 * 200},  // far off: held near
      {up, inf, 0, false, 0, 0},
      {flat, 10, 5, false, 0, 0},  // a scale without height
  };
  for (const Case& c : cases) {
    double px = -1, py = -1;
    const bool mapped = MapToBox(c.scale, c.x, c.y, area, px, py);
    EXPECT_EQ(mapped, c.mapped) << c.x << "," << c.y;
    if (!mapped || !c.mapped) continue;
    EXPECT_NEAR(px, c.px, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(py, c.py, 1e-9) << c.x << "," << c.y;
  }
}

TEST(LayOutPicture, HeaderAboveTheDrawingAxesRoomOnlyWithUnits) {
  CountingCanvas canvas;  // every font one unit high, texts one unit a byte
  const Box page{0, 0, 1000, 500};
  PictureText plain{{"BIR", "IKI", "UC"}, "ALT", "", ""};
  const PictureLayout a = LayOutPicture(canvas, plain, page, 1);
  // Margins of 24: three header lines from the top, then half a margin.
  EXPECT_EQ(a.left, 24);
  EXPECT_EQ(a.headerBaselines, (std::vector<double>{25, 26, 27}));
  EXPECT_EQ(a.drawing.left, 24);
  EXPECT_EQ(a.drawing.top, 24 + 3 + 12);
  EXPECT_EQ(a.drawing.width, 1000 - 48);
  // The footer's top is a margin and its height above the page's bottom.
  EXPECT_EQ(a.footerBaseline, 500 - 24 - 1 + 1);
  EXPECT_EQ(a.drawing.bottom(), 500 - 24 - 1 - 12);

  PictureText axes = plain;
  axes.xUnit = "m";
  axes.yUnit = "t/m";
  const PictureLayout b = LayOutPicture(canvas, axes, page, 2);
  // Room for "-00000.0" (8 units) and 8 pixels at twice the scale on the
  // left; a line above and two and a half below for the numbers.
  EXPECT_EQ(b.drawing.left, 48 + 8 + 16);
  EXPECT_EQ(b.drawing.right(), 1000 - 48);
  EXPECT_EQ(b.drawing.top, 48 + 3 + 24 + 1);
  EXPECT_EQ(b.drawing.bottom(), 500 - 48 - 1 - 24 - 2.5);
  EXPECT_TRUE(page.Contains(b.drawing));
}

TEST(PictureSvg, HoldsTheTextsAndLinesOfThePicture) {
  Drawing drawing;
  drawing.SetScale({0, 100, 100, 0});
  drawing.AddLine(0, 0, 100, 100, 12);   // corner to corner, red
  drawing.AddLine(-50, 50, 150, 50, 1);  // cut at both sides
  drawing.SetTextPosition(10, 90);
  drawing.AddText("KESIT <1> & \"2\"");  // escaped
  drawing.SetTextPosition(99.9, 50);
  drawing.AddText("DISARI TASAN YAZI");  // not wholly inside: left out
  const PictureText text{{"BASLIK Ş"}, "ALT SATIR", "", ""};
  const std::string svg = PictureSvg(drawing, text);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.find("width=\"1648\" height=\"1168\""), std::string::npos);
  EXPECT_NE(svg.find(">BASLIK Ş</text>"), std::string::npos);
  EXPECT_NE(svg.find(">ALT SATIR</text>"), std::string::npos);
  EXPECT_NE(svg.find(">KESIT &lt;1&gt; &amp; &quot;2&quot;</text>"), std::string::npos);
  EXPECT_EQ(svg.find("DISARI"), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"rgb(255,0,0)\""), std::string::npos);
  // The cut line runs from the drawing's left edge to its right edge,
  // which are the frame's.
  const size_t cut = svg.find("stroke=\"rgb(0,0,128)\"");
  ASSERT_NE(cut, std::string::npos);
  const size_t start = svg.rfind("<line x1=\"", cut);
  const std::string line = svg.substr(start, cut - start);
  EXPECT_NE(line.find("x1=\"24\""), std::string::npos) << line;
  EXPECT_NE(line.find("x2=\"1624\""), std::string::npos) << line;
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// A canvas that keeps every text and where it begins.
class TextCanvas : public CountingCanvas {
 public:
  void Text(double x, double, const std::string& text, const TextFace&, Rgb) override {
    texts.push_back({x, text});
  }
  std::vector<std::pair<double, std::string>> texts;
};

// The table under the comparison keeps every column inside the page: a
// long title is cut to fit, and so is a failed task's message.
TEST(ComparisonTable, EveryColumnInsideThePage) {
  const std::vector<Condition> conditions = {
      {"/gemi/kalkis.tsk", std::string(150, 'T'), {0, 10}, {1, 2}, 15, 6, 6, 0, {}},
      {"/gemi/bozuk.tsk", "", {}, {}, 0, 0, 0, 0, std::string(400, 'M')}};
  TextCanvas canvas;
  const double width = 250;
  PaintComparison(canvas, conditions, {0, 0, width, 400}, 1, true);
  bool header = false, title = false, message = false;
  for (const auto& [x, text] : canvas.texts) {
    EXPECT_LE(x + static_cast<double>(text.size()), width) << text;
    header = header || text == "UYARI";
    title = title || (text.starts_with("TTT") && text.ends_with("..."));
    message = message || (text.starts_with("HATA: MMM") && text.ends_with("..."));
  }
  EXPECT_TRUE(header && title && message);
}

}  // namespace
}  // namespace tarvelonda
