// Where a run reads its task and writes its result.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvelonda {

constexpr const char* kTaskFileName = "Tarvelonda.TSK";
constexpr const char* kResultFileName = "Tarvelonda.OUT";
constexpr const char* kResultExtension = ".OUT";

struct TaskPaths {
  std::filesystem::path task;
  std::filesystem::path result;
};

// The directory text, one separator and the name, as the closing prompt
// shows it (a root directory gives two separators in a row).
std::filesystem::path PathInDirectory(const std::filesystem::path& dir, const char* name);

// The paths for what the user named:
//  - nothing: the working folder's Tarvelonda.TSK and Tarvelonda.OUT;
//  - a folder: that folder's Tarvelonda.TSK and Tarvelonda.OUT;
//  - a file: that file, and beside it a result named like it with the
//    extension .OUT ("kalkis.tsk" gives "kalkis.OUT", "kalkis" gives
//    "kalkis.OUT").
// Paths are made absolute so that every message shows where the files
// really are. Throws Error when the working folder cannot be read, and for
// a task file whose own extension is .OUT, whose result would overwrite it.
TaskPaths PathsFor(const std::filesystem::path& target);

// The task files in a folder, for batch runs: every ordinary file (or link
// to one) whose extension is .TSK in any case, not looking into
// subfolders, sorted by name. Throws Error when the folder cannot be read
// or holds no task file.
std::vector<std::filesystem::path> TaskFilesIn(const std::filesystem::path& folder);

// A task named on the command line, or why its paths could not be made.
struct NamedTask {
  TaskPaths paths;
  std::string failure;
};

// The tasks that runs of many tasks (batch, --check) take: a file as it
// is, a folder as every task file in it (see TaskFilesIn).
std::vector<NamedTask> TasksNamed(const std::vector<std::filesystem::path>& names);

}  // namespace tarvelonda
