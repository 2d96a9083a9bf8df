/*
 * Records each screen call as one line of text in `log` instead of drawing. The window calls start
 * with "1 " for Form1_Tarvelonda and "2 " for the other window; AskText, ReportError and
 * ChooseResultFile lines have no window prefix. Prompt answers and result-file choices come from
 * queues filled in advance and taken from the front; an empty queue yields an empty answer or
 * path. Calls then picks lines out of the log by their start.
 */
#include "screens/recording_screens.h"

#include <sstream>

#include "base/path_text.h"

namespace tarvelonda {

namespace {

// Shortest text that reads back as the same value.
template <typename T>
std::string Num(T v) {
  std::ostringstream s;
  // Nine significant digits for float and seventeen for double are enough to read the same value
  // back. For example, 0.1f prints as 0.100000001.
  s.precision(sizeof(T) == sizeof(float) ? 9 : 17);
  s << v;
  return s.str();
}

}  // namespace

// The answers are copied into a queue that AskText empties from the front.
RecordingScreens::RecordingScreens(std::vector<std::string> answers)
    : answers_(answers.begin(), answers.end()) {}

void RecordingScreens::Record(Window w, const std::string& text) {
  // Any window other than Form1_Tarvelonda is logged as "2 ".
  log.push_back((w == Window::Form1_Tarvelonda ? "1 " : "2 ") + text);
}

void RecordingScreens::Show(Window w) { Record(w, "Show"); }
void RecordingScreens::Clear(Window w) { Record(w, "Clear"); }
void RecordingScreens::SetUserScale(Window w, double left, double top, double right,
                                    double bottom) {
  Record(w, "SetUserScale " + Num(left) + " " + Num(top) + " " + Num(right) + " " + Num(bottom));
}
void RecordingScreens::SetDrawWidth(Window w, int pixels) {
  Record(w, "SetDrawWidth " + std::to_string(pixels));
}
void RecordingScreens::SetForeColour(Window w, int colour) {
  Record(w, "SetForeColour " + std::to_string(colour));
}
void RecordingScreens::SetFontName(Window w, const std::string& name) {
  Record(w, "SetFontName " + name);
}
void RecordingScreens::SetFontSize(Window w, double points) {
  Record(w, "SetFontSize " + Num(points));
}
void RecordingScreens::DrawLine(Window w, float x1, float y1, float x2, float y2, int colour) {
  Record(w, "DrawLine " + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2) + " " +
                std::to_string(colour));
}
void RecordingScreens::SetCaption(Window w, const std::string& text) {
  Record(w, "SetCaption [" + text + "]");
}
void RecordingScreens::SetTextPosition(Window w, float x, float y) {
  Record(w, "SetTextPosition " + Num(x) + " " + Num(y));
}
void RecordingScreens::PrintText(Window w, const std::string& text) {
  Record(w, "PrintText [" + text + "]");
}

std::string RecordingScreens::AskText(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText, int left, int top) {
  // The hook sees each prompt's title before an answer is taken from the queue.
  if (onAsk) onAsk(title);
  std::string answer;
  // Once the given answers run out, every further prompt is answered with empty text.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  // The line keeps the prompt, title, default, position and answer, so tests can check all of them
  // in one string.
  log.push_back("AskText [" + prompt + "] [" + title + "] [" + defaultText + "] " +
                std::to_string(left) + " " + std::to_string(top) + " -> [" + answer + "]");
  return answer;
}

void RecordingScreens::ReportError(const std::string& message) {
  // Errors go both to `errors` and to the log, so their order among the other calls stays visible.
  errors.push_back(message);
  log.push_back("ReportError [" + message + "]");
}

std::vector<std::string> RecordingScreens::Calls(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : log) {
    // Matching at position 0 is a starts-with test. For example, "1 DrawLine" selects Form1's
    // lines, and an empty prefix returns the whole log.
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

std::filesystem::path RecordingScreens::ChooseResultFile(const std::filesystem::path& refused,
                                                         const std::string& reason) {
  std::filesystem::path chosen;
  // With no choice left, the returned path is empty.
  if (!resultChoices.empty()) {
    chosen = resultChoices.front();
    resultChoices.pop_front();
  }
  // Both paths are written out as UTF-8 text, so the log line stays readable whatever the file
  // system's encoding is.
  log.push_back("ChooseResultFile [" + PathUtf8(refused) + "] [" + reason + "] -> [" +
                PathUtf8(chosen) + "]");
  return chosen;
}

}  // namespace tarvelonda
