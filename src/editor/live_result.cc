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
// A full-size task's drawings hold thousands of lines: a drawing is kept
// by copy only when the run draws on after the prompt, moved out when the
// run clears it, and taken as it is at the end.
class PreviewScreens : public DrawingScreens {
 public:
  void Show(Window) override {}
  void SetCaption(Window, const std::string&) override {}
  std::string AskText(const std::string&, const std::string&, const std::string& defaultText, int,
                      int) override {
    for (Kept& k : kept_) k.asked = k.asked || !k.drawing.items().empty();
    return defaultText;
  }
  void ReportError(const std::string&) override {}
  void Clear(Window w) override {
    Kept& k = KeptOf(w);
    if (k.asked) k.shown = std::move(k.drawing);
    k.asked = false;
    DrawingScreens::Clear(w);
  }
  // The drawing of `w` as it stood at the last prompt that found it drawn,
  // or none.
  std::shared_ptr<const Drawing> Take(Window w) {
    Kept& k = KeptOf(w);
    if (k.asked) k.shown = std::move(k.drawing);
    k.asked = false;
    if (!k.shown) return nullptr;
    return std::make_shared<const Drawing>(std::move(*k.shown));
  }

 protected:
  Drawing& DrawingOf(Window w) override {
    // About to change: what a prompt saw is kept first.
    Kept& k = KeptOf(w);
    if (k.asked) k.shown = k.drawing;
    k.asked = false;
    return k.drawing;
  }

 private:
  struct Kept {
    Drawing drawing;
    bool asked = false;  // a prompt saw `drawing`, unchanged since
    std::optional<Drawing> shown;
  };
  Kept& KeptOf(Window w) { return kept_[w == Window::Form1_Tarvelonda ? 0 : 1]; }
  Kept kept_[2];
};

}  // namespace

LiveResult EvaluateForm(const std::string& bytes, bool centreCheck,
                        const std::function<void(std::shared_ptr<const Drawing>)>& loadsDrawn) {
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
  live.loadsDrawing = screens.Take(Window::Form1_Tarvelonda);
  if (loadsDrawn && live.loadsDrawing) loadsDrawn(live.loadsDrawing);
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
  live.curveDrawing = screens.Take(Window::Form2_GRAFIK);
  return live;
}

}  // namespace tarvelonda
