// One complete calculation, start to end, for one task.
#pragma once

#include <filesystem>
#include <optional>

#include "base/output_file.h"
#include "calc/distribution.h"
#include "run/evaluate.h"
#include "screens/screens.h"
#include "task/output_guard.h"
#include "task/task_paths.h"

namespace tarvelonda {

// Reads the task, writes the input section, shows the input check, then
// calculates, writes the result section, draws the graph and closes with a
// prompt naming the result file. Returns the result, or nothing when the
// user stopped at the input check. Throws Error on any failure; the result
// file keeps what was written before it, and a fault while reading leaves
// none. A result file that cannot be made where `paths` says may be put
// elsewhere by the screens (see Screens::ChooseResultFile). The task is
// evaluated in the steps of EvaluateTask, into `report` when given: the
// warnings found on the way, about the task and then about the result, go
// to the screens and into it, with the figures; a fault while reading
// carries the likely cause as a note (the caller records a failure with
// RecordFailure). The result file is claimed in `outputs`, the run's
// record of what it writes, or alone against its own task when there is
// none.
std::optional<DistributionResult> RunLoadDistribution(Screens& screens, TaskPaths paths,
                                                      Evaluation* report = nullptr,
                                                      RunOutputs* outputs = nullptr);

// Runs the calculation for `target` (see PathsFor; empty is the working
// folder) and reports any failure once: on standard error and through the
// screens. Returns the process exit status: 0 for a normal end or a stop at
// the input check, 1 for a failure.
int RunProgram(Screens& screens, const std::filesystem::path& target = {});

}  // namespace tarvelonda
