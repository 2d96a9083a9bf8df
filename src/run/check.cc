#include "run/check.h"

#include <algorithm>
#include <ostream>

#include "base/error.h"
#include "base/path_text.h"
#include "check/findings.h"
#include "run/run.h"
#include "run/task_file.h"
#include "run/task_paths.h"

namespace tarvelonda {

namespace {

// The findings of one task, in the order a reader of the task meets them.
std::vector<Finding> CheckTask(const std::filesystem::path& path) {
  ReadTrace trace;
  TaskData task;
  try {
    task = ReadTaskFile(path, &trace);
  } catch (const Error& e) {
    std::vector<Finding> found{{Level::kError, e.line(), e.line() > 0 ? e.detail() : e.what(), {}}};
    for (const Finding& note : LikelyCauses(e, trace)) found.push_back(note);
    return found;
  }
  std::vector<Finding> found = TaskFindings(task, trace);
  try {
    const DistributionResult result = ComputeDistribution(task);
    for (const Finding& f : ResultFindings(task, trace, result)) found.push_back(f);
  } catch (const Error& e) {
    found.push_back({Level::kError, e.line(), e.line() > 0 ? e.detail() : e.what(), {}});
  }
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
