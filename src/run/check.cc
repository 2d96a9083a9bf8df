#include "run/check.h"

#include <algorithm>
#include <ostream>

#include "base/path_text.h"
#include "run/evaluate.h"
#include "task/task_paths.h"

namespace tarvelonda {

namespace {

// The findings of one task, in the order a reader of the task meets them:
// a fault while reading, then its likely causes; else by line.
std::vector<Finding> CheckTask(const std::filesystem::path& path) {
  const Evaluation e = EvaluateTask(path);
  const Finding fault{
      Level::kError, e.failureLine, e.failureLine > 0 ? e.failureDetail : e.failure, {}};
  if (!e.read) {
    std::vector<Finding> found{fault};
    found.insert(found.end(), e.findings.begin(), e.findings.end());
    return found;
  }
  std::vector<Finding> found = e.findings;
  if (!e.failure.empty()) found.push_back(fault);
  // By line, as an editor lists them.
  std::stable_sort(found.begin(), found.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return found;
}

}  // namespace

int RunCheck(const std::vector<std::filesystem::path>& names, std::ostream& out, bool strict) {
  int status = 0;
  for (const NamedTask& named : TasksNamed(names)) {
    std::vector<Finding> found;
    if (!named.failure.empty()) {
      found.push_back({Level::kError, 0, named.failure, {}});
    } else {
      try {
        found = CheckTask(named.paths.task);
      } catch (...) {
        found.push_back({Level::kError, 0, CurrentFailure(false), {}});
      }
    }
    for (const Finding& f : found) {
      out << FindingLine(PathUtf8(named.paths.task), f) << '\n';
      if (f.level == Level::kError || (strict && f.level == Level::kWarning)) status = 1;
    }
  }
  out.flush();
  return status;
}

}  // namespace tarvelonda
