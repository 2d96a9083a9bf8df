// --check: reads and calculates tasks without writing anything, and lists
// what it finds in the form compilers use, so that an editor can jump to
// the line.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace tarvelonda {

// Checks every task named (a file, or a folder meaning every task file in
// it) and writes one line per finding to `out`:
// "<path>:<line>: HATA|UYARI|NOT: <message>" (without "<line>:" where no
// line applies). Returns 0 when no task has a fault (warnings allowed;
// with `strict` they count as faults), 1 otherwise.
int RunCheck(const std::vector<std::filesystem::path>& names, std::ostream& out, bool strict);

}  // namespace tarvelonda
