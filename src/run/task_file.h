// Reading the task file, a fill-in form whose values stand on fixed lines.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "run/task_data.h"

namespace tarvelonda {

// Reads the whole task file at `path` and closes it. Throws Error naming
// the path and the line for a missing file, a file that ends early, or a
// value that is not what the form asks for.
TaskData ReadTaskFile(const std::filesystem::path& path);

// The same on text already in memory; `fileName` only goes into messages.
TaskData ParseTaskText(std::string_view text, const std::string& fileName);

}  // namespace tarvelonda
