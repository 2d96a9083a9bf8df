// --check --strength: the ship's files and each condition's strength
// listed as --check lists a task's findings, nothing written.
#include <ostream>

#include "base/error.h"
#include "base/path_text.h"
#include "run/check.h"
#include "run/strength_run.h"
#include "task/task_file.h"
#include "task/task_paths.h"

namespace tarvelonda {

namespace {

bool Counts(const Finding& f, bool strict) {
  return f.level == Level::kError || (strict && f.level == Level::kWarning);
}

// The strength findings of one task that reads; a task that does not read
// has had its fault listed by --check already.
bool CheckStrengthOf(const ShipData& ship, const std::filesystem::path& path, std::ostream& out,
                     bool strict) {
  TaskData task;
  try {
    task = ReadTaskFile(path);
  } catch (const Error&) {
    return false;
  }
  std::vector<StrengthFinding> found;
  try {
    found = StrengthFindings(ship, path, task, CalculateStrength(ship, task.loads), strict);
  } catch (const Error& e) {
    found.push_back({path, {Level::kError, 0, e.what(), {}}});
  }
  bool faulty = false;
  for (const StrengthFinding& f : found) {
    out << FindingLine(PathUtf8(f.file), f.finding) << '\n';
    faulty = faulty || Counts(f.finding, strict);
  }
  return faulty;
}

}  // namespace

int RunStrengthCheck(const std::vector<std::filesystem::path>& names,
                     const std::filesystem::path& shipFile, std::ostream& out, bool strict) {
  int status = 0;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(shipFile, ec);
  const std::filesystem::path file = ec ? shipFile : absolute;
  ShipData ship;
  bool shipRead = false;
  try {
    ship = ReadShip(file);
    shipRead = true;
  } catch (const Error& e) {
    out << FindingLine(e.file().empty() ? PathUtf8(file) : e.file(),
                       {Level::kError, e.line(), e.line() > 0 ? e.detail() : e.what(), {}})
        << '\n';
    status = 1;
  }
  for (const NamedTask& named : TasksNamed(names)) {
    if (!named.failure.empty()) {
      out << FindingLine(PathUtf8(named.paths.task), {Level::kError, 0, named.failure, {}}) << '\n';
      status = 1;
      continue;
    }
    // The task as --check sees it, then its strength.
    if (RunCheck({named.paths.task}, out, strict) != 0) status = 1;
    if (shipRead && CheckStrengthOf(ship, named.paths.task, out, strict)) status = 1;
  }
  out.flush();
  return status;
}

}  // namespace tarvelonda
