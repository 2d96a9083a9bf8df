// A Screens for runs without a person at the screen: it draws nowhere and
// every prompt takes the answer that pressing Enter would give, its
// default. The run then goes through without stepping and with the input
// taken as right.
#pragma once

#include "screens/screens.h"

namespace tarvelonda {

class EnterScreens : public Screens {
 public:
  void Show(Window) override {}
  void Clear(Window) override {}
  void SetUserScale(Window, double, double, double, double) override {}
  void SetDrawWidth(Window, int) override {}
  void SetForeColour(Window, int) override {}
  void SetFontName(Window, const std::string&) override {}
  void SetFontSize(Window, double) override {}
  void DrawLine(Window, float, float, float, float, int) override {}
  void SetCaption(Window, const std::string&) override {}
  void SetTextPosition(Window, float, float) override {}
  void PrintText(Window, const std::string&) override {}
  std::string AskText(const std::string&, const std::string&, const std::string& defaultText, int,
                      int) override {
    return defaultText;
  }
  // Whoever runs without a screen reports failures itself.
  void ReportError(const std::string&) override {}
};

}  // namespace tarvelonda
