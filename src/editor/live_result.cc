#include "editor/live_result.h"

#include "base/error.h"
#include "check/findings.h"
#include "run/task_file.h"

namespace tarvelonda {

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
  return live;
}

}  // namespace tarvelonda
