#include "screens/canvas.h"

#include <gtest/gtest.h>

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
