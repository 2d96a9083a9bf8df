/*
 * Tests that GatheringCanvas paints the same pixels as GdiplusCanvas in every order of calls it
 * must keep. The cases cover runs of one colour, changes of colour and width, fills and text
 * between lines, slanted lines and points, and clips. Both canvases paint into a 64-by-48 DIB
 * section through an HDC, and the pixels are compared with a tolerance for edge smoothing.
 */
#include "win32/win32_canvas.h"
// (win32_canvas.h brings windows.h first.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace tarvelonda {
namespace {

constexpr int kWidth = 64, kHeight = 48;

using MakeCanvas = std::unique_ptr<Canvas> (*)(Gdiplus::Graphics&);

// The pixels of a white DIB section after `paint` on the canvas `make`
// gives, as the editor's preview paints its pictures.
std::vector<std::uint32_t> Painted(MakeCanvas make, const std::function<void(Canvas&)>& paint) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  // A negative height makes the DIB top-down, so row 0 is the top, as in the canvas's coordinates.
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  {
    Gdiplus::Graphics g(dc);
    const auto canvas = make(g);
    canvas->Fill({0, 0, kWidth, kHeight}, {255, 255, 255});
    paint(*canvas);
  }
  // GdiFlush makes queued GDI drawing reach the bits before they are copied.
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(first, first + kWidth * kHeight);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return pixels;
}

// How many pixels differ by more than the smoothing of an edge may (GDI+
// smooths the ends of lines that meet in one path otherwise than lines
// painted over each other).
int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only the low three bytes, blue, green and red in a 32-bit DIB, are compared; the fourth is
    // ignored.
    for (int shift = 0; shift < 24; shift += 8) {
      const int x = static_cast<int>(a[i] >> shift & 255),
                y = static_cast<int>(b[i] >> shift & 255);
      // A channel off by more than 48 of 255 marks the pixel, which is counted once however many
      // of its channels differ.
      if (std::abs(x - y) > 48) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// Three sides of a box, as the loads are drawn.
void Box3(Canvas& c, double left, double top, double right, double bottom, Rgb colour) {
  c.Line(left, bottom, left, top, colour, 1);
  c.Line(left, top, right, top, colour, 1);
  c.Line(right, top, right, bottom, colour, 1);
}

TEST(GatheringCanvas, PaintsWhatTheLinesOneByOnePaint) {
  ASSERT_TRUE(StartGdiplus());
  const Rgb red{200, 0, 0}, blue{0, 0, 200}, green{0, 150, 0};
  struct Case {
    const char* name;
    std::function<void(Canvas&)> paint;
  };
  const Case cases[] = {
      {"boxes of one colour over each other",
       [&](Canvas& c) {
         // Half-pixel coordinates put 1-pixel lines on pixel centres.
         for (int k = 0; k < 8; ++k) Box3(c, 4.5 + 3 * k, 40.5 - 4 * k, 30.5 + 3 * k, 44.5, red);
       }},
      {"colours and widths taking turns",
       [&](Canvas& c) {
         for (int k = 0; k < 6; ++k) {
           // Colours and widths (1, 2, 3) change from line to line, so nearly every line ends a
           // run.
           c.Line(2.5, 4.5 + 7 * k, 60.5, 4.5 + 7 * k, k % 2 ? red : blue, 1);
           c.Line(8.5 + 9 * k, 2.5, 8.5 + 9 * k, 45.5, green, k % 3 + 1);
         }
       }},
      {"a fill over gathered lines, lines over the fill, then a text",
       [&](Canvas& c) {
         Box3(c, 10.5, 10.5, 50.5, 40.5, red);
         c.Fill({20, 5, 20, 40}, blue);
         c.Line(5.5, 30.5, 60.5, 30.5, green, 2);
         c.Text(2, 20, "X", {"", 12, true}, red);
         c.Line(30.5, 2.5, 30.5, 45.5, red, 1);
       }},
      {"slanted lines and a point between level ones",
       [&](Canvas& c) {
         c.Line(2.5, 5.5, 60.5, 5.5, red, 1);
         c.Line(2.5, 10.5, 60.5, 40.5, blue, 1);
         // Both ends are equal: a point, which the gathering canvas paints on its own.
         c.Line(30.5, 20.5, 30.5, 20.5, green, 4);
         c.Line(2.5, 44.5, 60.5, 44.5, red, 1);
       }},
      {"lines in a clip and out of it",
       [&](Canvas& c) {
         c.Clip({10, 10, 30, 20});
         for (int k = 0; k < 10; ++k) c.Line(2.5, 4.5 + 4 * k, 60.5, 4.5 + 4 * k, red, 1);
         c.Unclip();
         c.Line(50.5, 2.5, 50.5, 45.5, blue, 1);
       }},
  };
  const std::vector<std::uint32_t> white = Painted(&GdiplusCanvasOn, [](Canvas&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plain = Painted(&GdiplusCanvasOn, c.paint);
    // More than 20 pixels must differ from white, so a case that painted nothing could not pass
    // the check below.
    ASSERT_GT(Differing(plain, white), 20);
    // The count must be zero, not merely small.
    EXPECT_EQ(Differing(plain, Painted(&GatheringCanvasOn, c.paint)), 0);
  }
}

}  // namespace
}  // namespace tarvelonda
