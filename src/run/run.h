// One complete calculation, start to end, in the current working directory.
#pragma once

#include <filesystem>
#include <string>

#include "screens/screens.h"

namespace tarvelonda {

constexpr const char* kTaskFileName = "Tarvelonda.TSK";
constexpr const char* kResultFileName = "Tarvelonda.OUT";

// The directory text, one separator and the name, as the closing prompt
// shows it (a root directory gives two separators in a row).
std::filesystem::path PathInDirectory(const std::filesystem::path& dir, const char* name);

// Reads the task, writes the input section, shows the input check, then
// calculates, writes the result section, draws the graph and closes with a
// prompt naming the result file. Throws Error on any failure; the result
// file keeps what was written before it.
void RunLoadDistribution(Screens& screens);

// Runs the calculation and reports any failure once: on standard error and
// through the screens. Returns the process exit status: 0 for a normal end
// or a stop at the input check, 1 for a failure.
int RunProgram(Screens& screens);

}  // namespace tarvelonda
