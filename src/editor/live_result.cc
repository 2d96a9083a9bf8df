#include "editor/live_result.h"

#include "run/evaluate.h"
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
  Evaluation e = EvaluateTaskText(bytes, "GOREV", centreCheck);
  LiveResult live;
  live.read = e.read;
  live.failure = e.failure.empty() ? "" : e.failureDetail;
  live.failureLine = e.failureLine;
  live.failureSubject = e.failureSubject;
  live.failureLoad = e.failureLoad;
  live.task = std::move(e.task);
  live.findings = std::move(e.findings);
  live.result = std::move(e.result);
  live.loadsCentre = e.figures.loadsCentre;
  if (!live.read) return live;
  PreviewScreens screens;
  // Only the task's warnings name loads to mark; the result's name none.
  ShowInputCheck(screens, live.task, live.findings);
  live.loadsDrawing = screens.Take(Window::Form1_Tarvelonda);
  if (loadsDrawn && live.loadsDrawing) loadsDrawn(live.loadsDrawing);
  if (!live.result) return live;
  DrawDistributionGraph(screens, live.result->stationX, live.result->stationQ, "");
  live.curveDrawing = screens.Take(Window::Form2_GRAFIK);
  return live;
}

}  // namespace tarvelonda
