#include "editor/live_result.h"

#include "run/evaluate.h"
#include "screens/drawing_screens.h"
#include "screens/graph.h"
#include "screens/input_check.h"

namespace tarvelonda {

namespace {

// Screens that answer every prompt as Enter would and keep each window's
// drawing as it stands when a prompt asks (the run clears them after).
class PreviewScreens : public DrawingScreens {
 public:
  void Show(Window) override {}
  void SetCaption(Window, const std::string&) override {}
  std::string AskText(const std::string&, const std::string&, const std::string& defaultText, int,
                      int) override {
    if (!form1_.items().empty()) loads = form1_;
    if (!form2_.items().empty()) curve = form2_;
    return defaultText;
  }
  void ReportError(const std::string&) override {}
  std::optional<Drawing> loads, curve;

 protected:
  Drawing& DrawingOf(Window w) override { return w == Window::Form1_Tarvelonda ? form1_ : form2_; }

 private:
  Drawing form1_, form2_;
};

}  // namespace

LiveResult EvaluateForm(const std::string& bytes, bool centreCheck) {
  Evaluation e = EvaluateTaskText(bytes, "GOREV", centreCheck);
  LiveResult live;
  live.read = e.read;
  live.failure = e.failure.empty() ? "" : e.failureDetail;
  live.failureLine = e.failureLine;
  live.task = std::move(e.task);
  live.findings = std::move(e.findings);
  live.result = std::move(e.result);
  live.loadsCentre = e.figures.loadsCentre;
  if (!live.read) return live;
  PreviewScreens screens;
  // Only the task's warnings name loads to mark; the result's name none.
  ShowInputCheck(screens, live.task, live.findings);
  live.loadsDrawing = std::move(screens.loads);
  if (!live.result) return live;
  DrawDistributionGraph(screens, live.result->stationX, live.result->stationQ, "");
  live.curveDrawing = std::move(screens.curve);
  return live;
}

}  // namespace tarvelonda
