// Starting the run with windows and prompts. A build with the Qt windows
// implements it in qt_windows.cc; a build without them in no_windows.cc,
// which only says so.
#pragma once

#include <filesystem>

namespace tarvelonda {

// Runs the task named by `target` (empty: the working folder) with the
// windows; returns the process exit status.
int RunWithWindows(const std::filesystem::path& target);

}  // namespace tarvelonda
