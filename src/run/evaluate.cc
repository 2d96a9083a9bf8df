/*
 * Runs a task through reading, checks and calculation, keeping every stage's output in one
 * Evaluation. Evaluate calls ReadWith, FindInTask, CalculateEvaluated and, when asked,
 * FindInResult, in that order. Each stage calls Gather, so the figures always match what is held
 * so far, and any exception becomes failure fields through RecordFailure. The public stage
 * functions let callers run the same steps one at a time. RecordFailure, CurrentFailure and
 * CurrentNotes must run inside a catch handler, since each rethrows the exception in flight.
 */
#include "run/evaluate.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <new>
#include <tuple>

#include "base/error.h"
#include "check/findings.h"
#include "task/task_file.h"

namespace tarvelonda {

namespace {

// The figures of what the evaluation holds so far.
void Gather(Evaluation& e) {
  TaskFigures& f = e.figures;
  f.title = e.read ? e.task.title : "";
  // Without a read task the centre is NaN rather than zero, so it cannot pass for a real position.
  f.loadsCentre = e.read ? LoadsCentreOfGravity(e.task) : std::numeric_limits<double>::quiet_NaN();
  f.calculated = e.result.has_value();
  // The calculated figures are written only once a result exists; before that they keep what the
  // Evaluation already held.
  if (e.result) {
    const DistributionResult& r = *e.result;
    f.total = r.totalLoad;
    f.curveCentre = r.centreOfGravity;
    std::tie(f.highest, f.highestAt) = HighestIntensity(r.stationX, r.stationQ);
    f.stations = r.stationX.size();
    f.passes = r.passes;
  }
  f.warnings = static_cast<size_t>(
      std::count_if(e.findings.begin(), e.findings.end(),
                    [](const Finding& finding) { return finding.level == Level::kWarning; }));
}

// Reads with `read`; a fault while reading gets the likely cause that the
// reader's trace shows.
void ReadWith(Evaluation& e, const std::function<TaskData(ReadTrace*)>& read) {
  try {
    e.task = read(&e.trace);
  } catch (Error& fault) {
    // The notes are added to the caught object itself, and the bare throw rethrows that same
    // object, so the notes reach RecordFailure. Exceptions other than Error pass through without
    // notes.
    for (const Finding& note : LikelyCauses(fault, e.trace)) fault.AddNote(note);
    throw;
  }
  // The read flag is set only after a successful read, so Gather and the later stages can tell an
  // unread task.
  e.read = true;
  Gather(e);
}

Evaluation Evaluate(const std::function<TaskData(ReadTrace*)>& read, bool centreCheck) {
  Evaluation e;
  try {
    ReadWith(e, read);
    FindInTask(e);
    CalculateEvaluated(e);
    if (centreCheck) FindInResult(e);
  } catch (...) {
    RecordFailure(e);
  }
  return e;
}

}  // namespace

Evaluation EvaluateTask(const std::filesystem::path& path, bool centreCheck) {
  return Evaluate([&](ReadTrace* trace) { return ReadTaskFile(path, trace); }, centreCheck);
}

Evaluation EvaluateTaskText(std::string_view text, const std::string& name, bool centreCheck) {
  return Evaluate([&](ReadTrace* trace) { return ParseTaskText(text, name, trace); }, centreCheck);
}

void ReadEvaluated(Evaluation& e, const std::filesystem::path& path) {
  ReadWith(e, [&](ReadTrace* trace) { return ReadTaskFile(path, trace); });
}

std::vector<Finding> FindInTask(Evaluation& e) {
  std::vector<Finding> found = TaskFindings(e.task, e.trace);
  e.findings.insert(e.findings.end(), found.begin(), found.end());
  Gather(e);
  return found;
}

void CalculateEvaluated(Evaluation& e) {
  e.result = ComputeDistribution(e.task);
  Gather(e);
}

std::vector<Finding> FindInResult(Evaluation& e) {
  // This dereferences the result, so CalculateEvaluated must have run first.
  std::vector<Finding> found = ResultFindings(e.task, e.trace, *e.result);
  e.findings.insert(e.findings.end(), found.begin(), found.end());
  Gather(e);
  return found;
}

void RecordFailure(Evaluation& e) {
  // The message is taken without notes; the notes are appended to findings below instead of being
  // folded into the text.
  e.failure = CurrentFailure(false);
  try {
    throw;
  } catch (const Error& fault) {
    e.failureLine = fault.line();
    e.failureDetail = fault.detail();
    e.failureSubject = fault.subject();
    e.failureLoad = fault.load();
  } catch (...) {
    // Other exceptions carry no line, so 0 is stored and the message serves as the detail.
    e.failureLine = 0;
    e.failureDetail = e.failure;
  }
  const std::vector<Finding> notes = CurrentNotes();
  e.findings.insert(e.findings.end(), notes.begin(), notes.end());
  Gather(e);
}

std::string CurrentFailure(bool withNotes) {
  try {
    throw;
  } catch (const Error& e) {
    std::string message = e.what();
    if (withNotes) {
      for (const Finding& note : e.notes()) {
        // Each note adds a line such as OLASI NEDEN: SATIR 3: followed by its message.
        message += "\nOLASI NEDEN: SATIR " + std::to_string(note.line) + ": " + note.message;
      }
    }
    return message;
  } catch (const std::bad_alloc&) {
    return "BELLEK YETERSIZ";
  } catch (const std::exception& e) {
    return std::string("BEKLENMEYEN HATA: ") + e.what();
  } catch (...) {
    return "BEKLENMEYEN HATA";
  }
}

std::vector<Finding> CurrentNotes() {
  try {
    throw;
  } catch (const Error& e) {
    return e.notes();
  } catch (...) {
    return {};
  }
}

}  // namespace tarvelonda
