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

}  // namespace
}  // namespace tarvelonda
