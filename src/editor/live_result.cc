#include "editor/live_result.h"

#include "base/error.h"
#include "check/findings.h"
#include "run/task_file.h"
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
  LiveResult live;
  ReadTrace trace;
  try {
    live.task = ParseTaskText(bytes, "GOREV", &trace);
    live.read = true;
  } catch (const Error& e) {
    live.failure = e.detail();
    live.failureLine = e.line();
    live.findings = LikelyCauses(e, trace);
    return live;
  }
  live.findings = TaskFindings(live.task, trace);
  live.loadsCentre = LoadsCentreOfGravity(live.task);
  PreviewScreens screens;
  ShowInputCheck(screens, live.task, live.findings);
  live.loadsDrawing = std::move(screens.loads);
  try {
    live.result = ComputeDistribution(live.task);
  } catch (const Error& e) {
    live.failure = e.detail();
    live.failureLine = e.line();
    return live;
  }
  if (centreCheck) {
    for (Finding& f : ResultFindings(live.task, trace, *live.result)) {
      live.findings.push_back(std::move(f));
    }
  }
  DrawDistributionGraph(screens, live.result->stationX, live.result->stationQ, "");
  live.curveDrawing = std::move(screens.curve);
  return live;
}

}  // namespace tarvelonda
