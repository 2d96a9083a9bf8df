// A Screens for tests: logs every call as one line of text and answers the
// prompts from a script.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "screens/screens.h"

namespace tarvelonda {

class RecordingScreens : public Screens {
 public:
  // Each prompt takes the next scripted answer; with none left it is
  // cancelled (empty answer).
  explicit RecordingScreens(std::vector<std::string> answers = {});

  void Show(Window w) override;
  void Clear(Window w) override;
  void SetUserScale(Window w, double left, double top, double right, double bottom) override;
  void SetDrawWidth(Window w, int pixels) override;
  void SetForeColour(Window w, int colour) override;
  void SetFontName(Window w, const std::string& name) override;
  void SetFontSize(Window w, double points) override;
  void DrawLine(Window w, float x1, float y1, float x2, float y2, int colour) override;
  void SetCaption(Window w, const std::string& text) override;
  void SetTextPosition(Window w, float x, float y) override;
  void PrintText(Window w, const std::string& text) override;
  std::string AskText(const std::string& prompt, const std::string& title,
                      const std::string& defaultText, int left, int top) override;
  void ReportError(const std::string& message) override;
  void DescribeFindings(const std::vector<Finding>& f) override { findings = f; }
  void DescribeLoads(const TaskData& task) override { describedLoads.push_back(task.loads.size()); }
  void DescribeResult(double total, double curveCentre, double loadsCentre,
                      const std::vector<Finding>& f) override {
    described = {total, curveCentre, loadsCentre};
    resultFindings = f;
  }
  // Takes the next of `resultChoices`, or none (the run then fails).
  std::filesystem::path ChooseResultFile(const std::filesystem::path& refused,
                                         const std::string& reason) override;

  // One line per call, e.g. "1 DrawLine 0 0 40 0 1" or
  // "AskText [prompt] [title] [default] 4000 8000 -> [answer]".
  std::vector<std::string> log;
  std::vector<std::string> errors;
  std::deque<std::filesystem::path> resultChoices;
  // What the run described: the findings about the task, the result's
  // total and centres of gravity, and the findings about the result.
  std::vector<Finding> findings, resultFindings;
  std::vector<double> described;
  // How many loads each description of the loads held.
  std::vector<size_t> describedLoads;
  // Called with each prompt's title before it is answered, so that a test
  // can look at the world as the user sees it then.
  std::function<void(const std::string& title)> onAsk;

  // The log lines that start with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const;

 private:
  void Record(Window w, const std::string& text);
  std::deque<std::string> answers_;
};

}  // namespace tarvelonda
