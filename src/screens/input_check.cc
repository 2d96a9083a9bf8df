/*
 * Shows a task's loads on the main window for checking. The range is drawn as a base line and each
 * load as an open block at its weight's height, optionally one at a time with a pause after each.
 * The loads named by findings are then redrawn in red, and the final answer decides whether the
 * run stops.
 */
#include "screens/input_check.h"

#include "base/format.h"

namespace tarvelonda {

namespace {
constexpr Window kWin = Window::Form1_Tarvelonda;
}

namespace {

// Up at the start, across at the weight, down at the end; the bottom is left to the range line.
void DrawBlock(Screens& screens, const LoadItem& load, int colour) {
  const auto a = static_cast<float>(load.start);
  const auto b = static_cast<float>(load.end);
  const auto w = static_cast<float>(load.weight);
  screens.DrawLine(kWin, a, 0, a, w, colour);
  screens.DrawLine(kWin, a, w, b, w, colour);
  screens.DrawLine(kWin, b, w, b, 0, colour);
}

}  // namespace

CheckOutcome ShowInputCheck(Screens& screens, const TaskData& task,
                            const std::vector<Finding>& findings) {
  screens.Show(kWin);
  screens.Clear(kWin);
  screens.SetForeColour(kWin, kDarkBlue);
  screens.SetDrawWidth(kWin, 1);

  // For a range 10..50 and a heaviest load of 60, the scale is -12, 75, 52, -15. Since wmax starts
  // at 0, loads with no positive weight leave it 0.
  const double l = task.rangeEnd - task.rangeStart;
  double wmax = 0;
  for (const LoadItem& load : task.loads) {
    if (load.weight > wmax) wmax = load.weight;
  }
  // The x range is taken relative to 0, not to the range start.
  screens.SetUserScale(kWin, -0.3 * l, 1.25 * wmax, 1.3 * l, -0.25 * wmax);
  screens.DrawLine(kWin, static_cast<float>(task.rangeStart), 0, static_cast<float>(task.rangeEnd),
                   0, kDarkBlue);
  // The windows read out only the loads already drawn.
  TaskData drawn = task;
  // Starts empty and grows only while stepping, so each description lists just the blocks on
  // screen.
  drawn.loads.clear();
  screens.DescribeLoads(drawn);

  const bool stepping =
      IsYes(screens.AskText("AGIRLIK BIRIMLERINI TEK TEK MI GORMEK ISTERSIN E/H <H>",
                            "AGIRLIK BILGILER", "H", 4000, 8000));

  for (size_t i = 0; i < task.loads.size(); ++i) {
    const LoadItem& load = task.loads[i];
    DrawBlock(screens, load, kDarkMagenta);
    if (stepping) {
      drawn.loads.push_back(load);
      screens.DescribeLoads(drawn);
      screens.AskText("DEVAM ETMEK ICIN 'ENTER' TUSUNA BASIN",
                      StepTitle(static_cast<int>(i + 1), load), "", 4000, 8500);
    }
  }
  screens.DescribeLoads(task);

  // The loads that a warning concerns, drawn over in red before the
  // question.
  std::vector<bool> marked(task.loads.size());
  for (const Finding& f : findings) {
    for (int i : f.loads) {
      // Indices outside the loads are skipped, and so are loads already marked, so a load named by
      // several findings is redrawn once.
      if (i < 0 || i >= static_cast<int>(marked.size()) || marked[i]) continue;
      marked[i] = true;
      DrawBlock(screens, task.loads[i], kRed);
    }
  }

  const std::string wrong =
      screens.AskText("AGIRLIK GIRDILERINDE YANLISLIK VAR MI E/H <H>", " ", "H", 4000, 8500);
  // Only an answer that IsYes accepts stops the run; anything else, empty included, continues.
  return IsYes(wrong) ? CheckOutcome::kStop : CheckOutcome::kContinue;
}

}  // namespace tarvelonda
