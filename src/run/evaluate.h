// A task evaluated in one place: read with its trace, what is suspicious
// found, calculated, the centres checked and the figures gathered. The
// run, --check, --compare, the batch summary and the editor's live result
// only present an Evaluation; none of them reads or counts on its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/figures.h"
#include "base/finding.h"
#include "calc/distribution.h"
#include "task/task_data.h"

namespace tarvelonda {

struct Evaluation {
  ReadTrace trace;
  bool read = false;  // the reader took the task
  TaskData task;      // as read
  std::optional<DistributionResult> result;
  // Warnings about the task as read, then about the result; after a
  // fault, the notes on its likely cause.
  std::vector<Finding> findings;
  // The fault that stopped the evaluation, or empty: its message as a
  // batch prints it (naming the file and the line, without the notes),
  // its line (0 when none applies) and what is wrong there without file
  // and line.
  std::string failure;
  int failureLine = 0;
  std::string failureDetail;
  // The value the fault is about, and its load (-1 for none).
  Subject failureSubject = Subject::kLine;
  int failureLoad = -1;
  // Kept up to date by every step below.
  TaskFigures figures;
};

// Evaluates the task file at `path`, or task text already in memory
// (`name` only goes into messages). Never throws: a fault becomes the
// evaluation's failure. Without `centreCheck` the slow search for a
// station count that brings the curve's centre near the loads' own is
// left out (the editor while the user types).
Evaluation EvaluateTask(const std::filesystem::path& path, bool centreCheck = true);
Evaluation EvaluateTaskText(std::string_view text, const std::string& name,
                            bool centreCheck = true);

// The steps of EvaluateTask, for the run, which shows and writes between
// them. Each throws Error on a fault and leaves what it found in `e`.
// Reads the task file; a fault while reading carries its likely causes
// as notes (Error::notes).
void ReadEvaluated(Evaluation& e, const std::filesystem::path& path);
// The warnings about the task as read; returns them, as they also go into
// e.findings.
std::vector<Finding> FindInTask(Evaluation& e);
// Calculates the distribution of the task read.
void CalculateEvaluated(Evaluation& e);
// The warnings about the result, the centres checked; returns them, as
// they also go into e.findings.
std::vector<Finding> FindInResult(Evaluation& e);
// Records the exception being handled as the evaluation's failure, its
// notes among the findings. Call only inside a catch block.
void RecordFailure(Evaluation& e);

// The message for the exception being handled, in the program's voice,
// with a line for each likely cause unless `withNotes` is false. Call only
// inside a catch block.
std::string CurrentFailure(bool withNotes = true);

// The likely causes that the exception being handled carries. Call only
// inside a catch block.
std::vector<Finding> CurrentNotes();

}  // namespace tarvelonda
