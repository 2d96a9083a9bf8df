/*
 * Records each drawing operation as a DrawnItem that carries a copy of the scale, width, colour
 * and font state in force at that moment, so later setter calls change only what comes after them
 * and the record can be replayed as it was drawn.
 */
#include "draw/drawing.h"

namespace tarvelonda {

void Drawing::AddLine(float x1, float y1, float x2, float y2, int colour) {
  DrawnItem item;
  item.scale = scale_;
  item.x1 = x1, item.y1 = y1, item.x2 = x2, item.y2 = y2;
  item.colour = colour;
  item.width = drawWidth_;
  items_.push_back(item);
}

void Drawing::SetTextPosition(float x, float y) {
  textX_ = x;
  textY_ = y;
  textLine_ = 0;
}

// Texts take the fore colour, not a colour argument. Each one gets the next line index, which
// SetTextPosition sets back to 0, so texts after one position stack downward in call order.
void Drawing::AddText(const std::string& text) {
  DrawnItem item;
  item.scale = scale_;
  item.x1 = textX_, item.y1 = textY_;
  item.colour = foreColour_;
  item.isText = true;
  item.text = text;
  item.fontName = fontName_;
  item.fontSize = fontSize_;
  item.lineIndex = textLine_++;
  items_.push_back(item);
}

}  // namespace tarvelonda
