/*
 * Turns a list of task names into conditions for a side-by-side comparison, and writes those
 * conditions out as long-form CSV. CalculateConditions evaluates each task with EvaluateTask and
 * copies its figures into a Condition, moving the station arrays out of the result. A failing task
 * is reported to err and kept as a Condition holding only its path and message. ComparisonCsv then
 * walks that list and checks failure before any number, so the zeros stored for a failed task
 * never reach the output.
 */
#include "run/compare.h"

#include <algorithm>
#include <ostream>

#include "base/path_text.h"
#include "run/csv.h"
#include "run/evaluate.h"
#include "task/task_paths.h"

namespace tarvelonda {

std::vector<Condition> CalculateConditions(const std::vector<std::filesystem::path>& names,
                                           std::ostream& err, bool& failed) {
  std::vector<Condition> conditions;
  for (const NamedTask& named : TasksNamed(names)) {
    const std::string path = PathUtf8(named.paths.task);
    Evaluation e;
    // A non-empty failure from naming means the task was never read; it is copied into e so that
    // both kinds of failure take the same reporting path below.
    if (named.failure.empty()) {
      e = EvaluateTask(named.paths.task);
    } else {
      e.failure = named.failure;
    }
    if (e.failure.empty()) {
      const TaskFigures& f = e.figures;
      conditions.push_back({path,
                            f.title,
                            std::move(e.result->stationX),
                            std::move(e.result->stationQ),
                            f.total,
                            f.curveCentre,
                            f.loadsCentre,
                            f.warnings,
                            {}});
      continue;
    }
    failed = true;
    // The path is prefixed only when the message does not already contain it, so it is never
    // printed twice.
    err << "HATA: " << (e.failure.find(path) == std::string::npos ? path + ": " : "") << e.failure
        << '\n';
    // The likely cause of the fault, as the batch gives it.
    for (const Finding& f : e.findings) {
      if (f.level == Level::kNote) err << FindingOnItsLine(path, f) << '\n';
    }
    err.flush();
    conditions.push_back({path, "", {}, {}, 0, 0, 0, 0, e.failure});
  }
  // If every condition failed, the list is emptied, and callers take an empty list to mean nothing
  // can be compared; by then failed has been set and each fault reported.
  const bool none = std::all_of(conditions.begin(), conditions.end(),
                                [](const Condition& c) { return !c.failure.empty(); });
  if (none) conditions.clear();
  return conditions;
}

std::string ComparisonCsv(const std::vector<Condition>& conditions, const CsvDialect& dialect) {
  // The message column only when there is a message: a comparison that
  // ran clean keeps its four columns.
  const bool messages = std::any_of(conditions.begin(), conditions.end(),
                                    [](const Condition& c) { return !c.failure.empty(); });
  std::vector<std::string> header = {"GOREV_DOSYASI", "KESIT", "X_M", "Q_T_M"};
  if (messages) header.push_back("MESAJ");
  std::string csv = CsvStart(dialect) + CsvRecord(header, dialect);
  for (const Condition& c : conditions) {
    const std::string path = CsvField(c.path, dialect);
    if (!c.failure.empty()) {
      csv += CsvRecord({path, "", "", "", CsvField(c.failure, dialect)}, dialect);
      continue;
    }
    for (size_t j = 0; j < c.x.size(); ++j) {
      std::vector<std::string> row = {path, std::to_string(j + 1), CsvNumber(c.x[j], dialect),
                                      CsvNumber(c.q[j], dialect)};
      // Station rows get an empty MESAJ cell whenever a failure row exists, so every record
      // matches the five-column header.
      if (messages) row.emplace_back();
      csv += CsvRecord(row, dialect);
    }
  }
  return csv;
}

}  // namespace tarvelonda
