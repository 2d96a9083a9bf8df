// Loading conditions side by side: each task read and calculated (nothing
// written), and the comparison's data as long-form CSV.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/spreadsheet.h"
#include "draw/comparison.h"

namespace tarvelonda {

// The conditions of the tasks named (files, or folders meaning every task
// file in them), in order. A task that fails stays in the list with its
// message (Condition::failure), so that the comparison shows it, and is
// reported to `err` as batch mode reports it; `failed` then becomes true.
// When no task could be calculated the list is empty: there is nothing to
// compare.
std::vector<Condition> CalculateConditions(const std::vector<std::filesystem::path>& names,
                                           std::ostream& err, bool& failed);

// One row per condition and station: GOREV_DOSYASI, KESIT, X_M, Q_T_M,
// numbers in the shortest exact text, in the dialect. When a task failed,
// a last column MESAJ holds its message, on one row of its own with the
// numbers empty.
std::string ComparisonCsv(const std::vector<Condition>& conditions,
                          const CsvDialect& dialect = kRfc4180Csv);

}  // namespace tarvelonda
