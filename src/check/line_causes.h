// How the lines of a task file came apart when read: the fields the reader
// split a line into, decimal commas, other separators, a value that is no
// number, a load count against the table. LikelyCauses (check/findings.h)
// is built here; this header gives the task's findings the few pieces they
// share with it, and the texts both write. Only src/check/ includes it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding.h"
#include "base/format.h"
#include "task/task_data.h"

namespace tarvelonda {

inline std::string Metres(double v) { return FormatPlain(v, 3) + " m"; }
inline std::string Tonnes(double v) { return FormatPlain(v, 2) + " t"; }
inline std::string LoadNumber(size_t i) { return "YUK " + std::to_string(i + 1); }

inline Finding Warning(int line, Subject subject, std::string message, std::vector<int> loads = {},
                       Split split = Split::kAsIntended) {
  return {Level::kWarning, line, std::move(message), std::move(loads), split, subject};
}

// The text of a line the reader saw, or null.
std::optional<std::string_view> LineText(const ReadTrace& trace, int line);

// Whether a field is digits alone, without a sign.
bool IsDigits(std::string_view field);

// Whether a line begins with three numbers, as a load's does.
bool LooksLikeLoad(std::string_view line);

// A warning on load `i` whose line `text` read, though not as the form
// intends: a decimal comma, or more fields than the form has.
std::optional<Finding> LoadSplit(const LoadItem& load, size_t i, std::string_view text);

}  // namespace tarvelonda
