// What the editor shows while the user types: the form evaluated as it
// stands, by the evaluation that the run, --check and the batch use
// (EvaluateTaskText), with the run's drawings. Free of any toolkit; the
// editor runs it off its interface thread.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/finding.h"
#include "calc/distribution.h"
#include "draw/drawing.h"
#include "task/task_data.h"

namespace tarvelonda {

struct LiveResult {
  bool read = false;                        // the reader took the form
  std::string failure;                      // why the form does not read or calculate, else empty
  int failureLine = 0;                      // the line of a reading fault, or 0
  Subject failureSubject = Subject::kLine;  // the value it is about
  int failureLoad = -1;                     // and its load, or -1
  TaskData task;                            // as read
  std::vector<Finding> findings;            // warnings, and notes on a fault's likely cause
  std::optional<DistributionResult> result;
  double loadsCentre = std::nan("");
  // The two windows' drawings as a run makes them: the loads as the input
  // check draws them (warned loads in red), and the corrected curve. Shared
  // and never changed, so that they can be painted on any thread.
  std::shared_ptr<const Drawing> loadsDrawing, curveDrawing;
};

// Reads and calculates the form's bytes. With `centreCheck`, also looks
// for the station count that brings the curve's centre of gravity near the
// loads' own (the slow part of a large task). `loadsDrawn`, when given, gets
// the loads' drawing as soon as it is made, before the curve is drawn, so
// that the caller can paint it meanwhile.
LiveResult EvaluateForm(
    const std::string& bytes, bool centreCheck,
    const std::function<void(std::shared_ptr<const Drawing>)>& loadsDrawn = nullptr);

}  // namespace tarvelonda
