// A canvas that writes SVG, for pictures in every build: the program's
// own words and lines, with text measured from the usual sans-serif face's
// proportions (DejaVu Sans).
#include <cstdio>
#include <string>

#include "draw/canvas.h"
#include "draw/strength_picture.h"

namespace tarvelonda {

namespace {

// There are 96 pixels and 72 points to an inch, so a point is 4/3 pixel: an 8.5-point face is
// drawn at about 11.33 px.
constexpr double kPixelsPerPoint = 96.0 / 72;

// Prints to two decimals and then strips trailing zeros and a bare point. 12.50 gives "12.5" and
// 100.00 gives "100", because the loop stops at the point. -0.001 prints as "-0.00", is cut to
// "-0" and is returned as "0".
std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string Colour(Rgb c) {
  return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
         std::to_string(c.blue) + ")";
}

// Replaces the four XML-special characters and drops control bytes other than tab. The cast keeps
// UTF-8 bytes of 0x80 and above, which are negative as signed char, so they pass through
// unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters have no place in XML.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

class SvgCanvas : public Canvas {
 public:
  // The viewBox matches width and height, so one drawing unit is one pixel.
  SvgCanvas(double width, double height) {
    out_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"" +
        Number(width) + "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(width) +
        " " + Number(height) + "\">\n";
  }
  // Appends the closing tag to a copy, leaving out_ as it is, so calling it twice gives the same
  // text.
  std::string Finish() { return out_ + "</svg>\n"; }

  void Fill(const Box& b, Rgb colour) override {
    out_ += "<rect x=\"" + Number(b.left) + "\" y=\"" + Number(b.top) + "\" width=\"" +
            Number(b.width) + "\" height=\"" + Number(b.height) + "\" fill=\"" + Colour(colour) +
            "\"/>\n";
  }
  void Line(double x1, double y1, double x2, double y2, Rgb colour, double width) override {
    out_ += "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
            "\" y2=\"" + Number(y2) + "\" stroke=\"" + Colour(colour) + "\" stroke-width=\"" +
            Number(width) + "\" stroke-linecap=\"round\"/>\n";
  }
  void Text(double x, double baseline, const std::string& utf8, const TextFace& face,
            Rgb colour) override {
    // An empty family falls back to the DejaVu Sans list. xml:space="preserve" keeps runs of
    // spaces, such as the double spaces around dashes in titles.
    out_ += "<text x=\"" + Number(x) + "\" y=\"" + Number(baseline) + "\" font-family=\"" +
            Escaped(face.family.empty() ? "DejaVu Sans, sans-serif" : face.family) +
            "\" font-size=\"" + Number(face.points * kPixelsPerPoint) + "\"" +
            (face.bold ? " font-weight=\"bold\"" : "") + " fill=\"" + Colour(colour) +
            "\" xml:space=\"preserve\">" + Escaped(utf8) + "</text>\n";
  }
  // Ascent, descent and line height are fixed fractions of the pixel size: 8.5 pt is 11.33 px,
  // giving an ascent of about 10.52.
  TextMeasures Measures(const TextFace& face) override {
    const double size = face.points * kPixelsPerPoint;
    return {0.928 * size, 0.236 * size, 1.164 * size};
  }
  // Only lead bytes are counted, so a two-byte letter counts once at 0.65 em. For example, "AB 1"
  // at 11 pt is 0.68+0.68+0.318+0.6 = 2.278 em, times 14.67 px, or about 33.4 px.
  double TextWidth(const std::string& utf8, const TextFace& face) override {
    double em = 0;
    for (unsigned char c : utf8) {
      if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
      if (c == ' ') {
        em += 0.318;
      } else if (c >= 'A' && c <= 'Z') {
        em += 0.68;
      } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        em += 0.6;
      } else if (c < 0x80) {
        em += 0.4;
      } else {
        em += 0.65;
      }
    }
    return em * face.points * kPixelsPerPoint;
  }
  // Lines come clipped already, and texts wholly inside; a clip path
  // would only hold back the round ends by half a line's width, and some
  // viewers do not handle clip paths.
  void Clip(const Box&) override {}
  void Unclip() override {}

 private:
  // Holds the whole document, element by element, in the order of the paint calls.
  std::string out_;
};

}  // namespace

// Paints at scale 1 on a page the size of the header, so the coordinates are the SVG's pixels.
std::string PictureSvg(const Drawing& drawing, const PictureText& text) {
  SvgCanvas canvas(kPicturePageWidth, kPicturePageHeight);
  PaintPicture(canvas, drawing, text, {0, 0, kPicturePageWidth, kPicturePageHeight}, 1);
  return canvas.Finish();
}

std::string ComparisonSvg(const std::vector<Condition>& conditions) {
  SvgCanvas canvas(kPicturePageWidth, kPicturePageHeight);
  PaintComparison(canvas, conditions, {0, 0, kPicturePageWidth, kPicturePageHeight}, 1, true);
  return canvas.Finish();
}

// The lambdas hold drawing and text by reference, so both must outlive the Page. The title is the
// first header line, or empty.
Page PicturePage(const Drawing& drawing, const PictureText& text) {
  return {[&drawing, &text](Canvas& canvas, const Box& page, double scale) {
            PaintPicture(canvas, drawing, text, page, scale);
          },
          [&drawing, &text] { return PictureSvg(drawing, text); },
          text.header.empty() ? "" : text.header.front()};
}

Page ComparisonPage(const std::vector<Condition>& conditions) {
  return {[&conditions](Canvas& canvas, const Box& page, double scale) {
            PaintComparison(canvas, conditions, page, scale, true);
          },
          [&conditions] { return ComparisonSvg(conditions); }, ""};
}

std::string StrengthSvg(const StrengthPicture& picture) {
  SvgCanvas canvas(kPicturePageWidth, kPicturePageHeight);
  PaintStrength(canvas, picture, {0, 0, kPicturePageWidth, kPicturePageHeight}, 1);
  return canvas.Finish();
}

// The page's svg() is StrengthSvg itself, and picture must outlive the Page.
Page StrengthPage(const StrengthPicture& picture) {
  return {[&picture](Canvas& canvas, const Box& page, double scale) {
            PaintStrength(canvas, picture, page, scale);
          },
          [&picture] { return StrengthSvg(picture); }, picture.title};
}

}  // namespace tarvelonda
