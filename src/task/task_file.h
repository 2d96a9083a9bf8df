// Reading the task file, a fill-in form whose values stand on fixed lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "task/task_data.h"

namespace tarvelonda {

// Reads the task file at `path` up to the last value the form needs and
// closes it. Throws Error naming the path and the line for a missing file,
// one that is not an ordinary file (a folder, a pipe, a device), a read
// that fails or stops short, a file that ends early, a value line longer
// than 1 MiB, or a value that is not what the form asks for.
// With a `trace`, records what it saw there, also when it throws.
TaskData ReadTaskFile(const std::filesystem::path& path, ReadTrace* trace = nullptr);

// Reads the form from a stream buffer; `size`, for a file, is its size
// when it was opened, so that a read that stops short is an error.
TaskData ParseTaskStream(std::streambuf& in, const std::string& fileName,
                         std::optional<std::uintmax_t> size = std::nullopt,
                         ReadTrace* trace = nullptr);

// The same on text already in memory; `fileName` only goes into messages.
TaskData ParseTaskText(std::string_view text, const std::string& fileName,
                       ReadTrace* trace = nullptr);

}  // namespace tarvelonda
