/*
 * Checks the preview on a canvas that measures text by byte count. It checks the boxes'
 * proportions and an oversmall window. It checks the readout over each part for a default form,
 * with no result, and after a failed evaluation, and the text that stands in place of a missing
 * curve.
 */
#include "editor/preview_layout.h"

#include <gtest/gtest.h>

#include "task_writer.h"

namespace tarvelonda {
namespace {

// Texts one unit wide per byte and a line 10 high; nothing is kept.
class MeasuringCanvas : public Canvas {
 public:
  void Fill(const Box&, Rgb) override {}
  void Line(double, double, double, double, Rgb, double) override {}
  void Text(double, double, const std::string&, const TextFace&, Rgb) override {}
  // Ascent 8, descent 2, line spacing 10, whatever the face.
  TextMeasures Measures(const TextFace&) override { return {8, 2, 10}; }
  double TextWidth(const std::string& text, const TextFace&) override {
    return static_cast<double>(text.size());
  }
  void Clip(const Box&) override {}
  void Unclip() override {}
};

TEST(PreviewLayout, LoadsAboveTheCurveBelowTheStripAndTheReadoutOfEach) {
  MeasuringCanvas canvas;
  const PreviewAreas areas = LayOutPreview(canvas, 600, 400);
  const double strip = areas.loads.top;
  EXPECT_GT(strip, 0);
  // The loads take 45% of what the strip leaves, starting right under it.
  EXPECT_DOUBLE_EQ(areas.loads.height, (400 - strip) * 0.45);
  EXPECT_DOUBLE_EQ(areas.curve.top, areas.loads.bottom());
  // The curve follows the loads without a gap and ends at the window's bottom.
  EXPECT_DOUBLE_EQ(areas.curve.bottom(), 400);
  EXPECT_DOUBLE_EQ(areas.curve.width, 600);
  // Smaller than the strip: the parts keep a pixel.
  EXPECT_DOUBLE_EQ(LayOutPreview(canvas, 600, 1).curve.height, 0.55);

  Form form;  // one load over the whole range 0 - 40 m
  const LiveResult live = EvaluateForm(FormText(form), false);
  const double middle = areas.curve.left + areas.curve.width / 2;
  const std::string station =
      PreviewReadout(&live, areas, middle, areas.curve.top + areas.curve.height / 2);
  // rfind from position 0 checks that the text starts with the station label.
  EXPECT_EQ(station.rfind("KESIT ", 0), 0u) << station;
  EXPECT_EQ(station.find('\n'), std::string::npos) << station;
  const std::string load =
      PreviewReadout(&live, areas, middle, areas.loads.top + areas.loads.height / 2);
  EXPECT_NE(load.find("AMBAR 1"), std::string::npos) << load;
  // With no result at all, nothing is read.
  EXPECT_EQ(PreviewReadout(nullptr, areas, middle, areas.curve.top + 10), "");

  // A successful evaluation has no failure message, so the placeholder stands.
  EXPECT_EQ(NoCurveText(live), "HESAP YOK");
  // With this range the evaluation fails: the readout is empty and the message stands in place of
  // the curve.
  form.range = "0,40,1";
  const LiveResult failed = EvaluateForm(FormText(form), false);
  EXPECT_EQ(PreviewReadout(&failed, areas, middle, areas.curve.top + 10), "");
  EXPECT_EQ(NoCurveText(failed), failed.failure);
}

}  // namespace
}  // namespace tarvelonda
