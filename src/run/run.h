// One complete calculation, start to end, for one task.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/finding.h"
#include "base/output_file.h"
#include "calc/distribution.h"
#include "run/task_paths.h"
#include "screens/screens.h"

namespace tarvelonda {

// Reads the task, writes the input section, shows the input check, then
// calculates, writes the result section, draws the graph and closes with a
// prompt naming the result file. Returns the result, or nothing when the
// user stopped at the input check. Throws Error on any failure; the result
// file keeps what was written before it. A result file that cannot be made
// where `paths` says may be put elsewhere by the screens (see
// Screens::ChooseResultFile). The warnings found on the way, about the
// task and then about the result, go to the screens and into `report`; a
// fault while reading carries the likely cause as a note. The result file
// is claimed in `outputs`, the run's record of what it writes, or alone
// against its own task when there is none.
struct RunReport {
  std::vector<Finding> findings;
  std::string title;       // the task's, once read
  double loadsCentre = 0;  // the loads' own centre of gravity, m
};
std::optional<DistributionResult> RunLoadDistribution(Screens& screens, TaskPaths paths,
                                                      RunReport* report = nullptr,
                                                      RunOutputs* outputs = nullptr);

// The message for the exception being handled, in the program's voice,
// with a line for each likely cause unless `withNotes` is false. Call only
// inside a catch block.
std::string CurrentFailure(bool withNotes = true);

// The likely causes that the exception being handled carries. Call only
// inside a catch block.
std::vector<Finding> CurrentNotes();

// Runs the calculation for `target` (see PathsFor; empty is the working
// folder) and reports any failure once: on standard error and through the
// screens. Returns the process exit status: 0 for a normal end or a stop at
// the input check, 1 for a failure.
int RunProgram(Screens& screens, const std::filesystem::path& target = {});

}  // namespace tarvelonda
