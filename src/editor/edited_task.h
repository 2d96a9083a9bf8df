// The task file the editor works on, free of any toolkit: opening it (or a
// new task where there is no file yet) and noticing that another program
// changed it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "task/task_form.h"

namespace tarvelonda {

struct EditedTask {
  std::filesystem::path path;  // whole, from the root; empty for a new task without a name
  TaskForm form;
  std::string savedBytes;  // the file's bytes as opened
  bool onDisk = false;     // the file exists (a new task is made where `path` says)
};

// Opens the task at `path`; a new task when it is empty or names no file
// yet. What the reader refuses, the editor cannot open either: Error with
// the reader's message, the file and line, and the likely cause of the
// fault, each on its line.
EditedTask OpenEditedTask(const std::filesystem::path& path);

// The file's bytes when they are no longer `savedBytes` (another program
// wrote it), else nothing.
std::optional<std::string> ChangedOnDisk(const std::filesystem::path& path,
                                         const std::string& savedBytes);

}  // namespace tarvelonda
