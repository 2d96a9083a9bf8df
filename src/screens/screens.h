// The windows, drawing and prompts the program relies on. The run talks to
// the screen only through this interface: QtScreens shows real windows,
// RecordingScreens logs every call and answers prompts from a script.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/finding.h"
#include "task/task_data.h"

namespace tarvelonda {

// The two windows, defined in advance and created on first use.
enum class Window { Form1_Tarvelonda, Form2_GRAFIK };

// Indices into the standard 16-colour palette.
enum Colour : int {
  kDarkBlue = 1,     // 0, 0, 128
  kDarkRed = 4,      // 128, 0, 0
  kDarkMagenta = 5,  // 128, 0, 128
  kBlue = 9,         // 0, 0, 255
  kRed = 12,         // 255, 0, 0: loads that a warning concerns
};

class Screens {
 public:
  virtual ~Screens() = default;

  virtual void Show(Window w) = 0;
  // Erases all drawing and text.
  virtual void Clear(Window w) = 0;
  // From now on the client area spans x from left to right and y from top
  // (upper edge) to bottom (lower edge).
  virtual void SetUserScale(Window w, double left, double top, double right, double bottom) = 0;
  virtual void SetDrawWidth(Window w, int pixels) = 0;
  virtual void SetForeColour(Window w, int colour) = 0;
  virtual void SetFontName(Window w, const std::string& name) = 0;
  virtual void SetFontSize(Window w, double points) = 0;
  virtual void DrawLine(Window w, float x1, float y1, float x2, float y2, int colour) = 0;
  virtual void SetCaption(Window w, const std::string& text) = 0;
  virtual void SetTextPosition(Window w, float x, float y) = 0;
  // Writes the text with its upper left corner at the text position, then
  // moves the position to the start of the next line.
  virtual void PrintText(Window w, const std::string& text) = 0;

  // A modal prompt placed `left`, `top` twips from the screen's upper left
  // corner. Returns the field's text on Enter, empty text on cancel.
  virtual std::string AskText(const std::string& prompt, const std::string& title,
                              const std::string& defaultText, int left, int top) = 0;

  // Reports a failure that ends the run; returns when the user has read it.
  virtual void ReportError(const std::string& message) = 0;

  // The result file could not be made at `refused` for `reason`: another
  // place for it, chosen by the user, or empty to end the run with that
  // failure. Screens without a user give none.
  virtual std::filesystem::path ChooseResultFile(const std::filesystem::path& /*refused*/,
                                                 const std::string& /*reason*/) {
    return {};
  }

  // What the run and the drawings are about, for reading values off the
  // windows and for the captions of saved pictures. They draw nothing and
  // change no drawing; screens that have no use for them ignore them.
  virtual void DescribeRun(const std::string& /*title*/, const std::string& /*taskPath*/,
                           const std::string& /*resultPath*/) {}
  virtual void DescribeLoads(const TaskData& /*task*/) {}
  virtual void DescribeCurve(const std::vector<double>& /*x*/, const std::vector<double>& /*y*/,
                             const std::string& /*caption*/) {}
  // The warnings about the task as read, before the input is confirmed.
  virtual void DescribeFindings(const std::vector<Finding>& /*findings*/) {}
  // The result beside the curve: the total weight, the curve's centre of
  // gravity and the loads' own, and the warnings about the result.
  virtual void DescribeResult(double /*total*/, double /*curveCentre*/, double /*loadsCentre*/,
                              const std::vector<Finding>& /*findings*/) {}
};

// A yes is exactly "E" or "e"; anything else, an empty answer included, is no.
inline bool IsYes(const std::string& answer) { return answer == "E" || answer == "e"; }

}  // namespace tarvelonda
