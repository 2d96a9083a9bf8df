// What a window shows, kept as a record of the drawing operations in the
// order they came, so that it can be painted again at any size and on any
// device: the window itself, an image, an SVG or PDF file, a printer.
#pragma once

#include <string>
#include <vector>

namespace tarvelonda {

// The user scale in force when something was drawn: the drawing area spans
// x from left to right and y from top (upper edge) to bottom (lower edge).
struct UserScale {
  double left = 0, top = 0, right = 1, bottom = 1;
};

// One thing drawn: a line, or a text when `isText`.
struct DrawnItem {
  UserScale scale;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int colour = 0;  // palette index
  int width = 1;   // pixels on screen
  bool isText = false;
  std::string text;  // 8-bit, as the program gave it
  std::string fontName;
  double fontSize = 8;  // points
  int lineIndex = 0;    // lines printed below the text position before this one
};

// A window's record and the drawing state that the operations set.
class Drawing {
 public:
  void Clear() { items_.clear(); }
  void SetScale(const UserScale& scale) { scale_ = scale; }
  void SetDrawWidth(int pixels) { drawWidth_ = pixels; }
  void SetForeColour(int colour) { foreColour_ = colour; }
  void SetFontName(const std::string& name) { fontName_ = name; }
  void SetFontSize(double points) { fontSize_ = points; }
  void AddLine(float x1, float y1, float x2, float y2, int colour);
  // Texts stand one line below the other from the last text position.
  void SetTextPosition(float x, float y);
  void AddText(const std::string& text);

  const std::vector<DrawnItem>& items() const { return items_; }
  // The scale set last, which maps the pointer to user coordinates.
  const UserScale& scale() const { return scale_; }

 private:
  std::vector<DrawnItem> items_;
  UserScale scale_;
  int drawWidth_ = 1;
  int foreColour_ = 0;
  std::string fontName_;
  double fontSize_ = 8;
  float textX_ = 0, textY_ = 0;
  int textLine_ = 0;
};

}  // namespace tarvelonda
