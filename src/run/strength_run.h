// Strength runs: every loading condition against one ship, each with its
// strength report (<name>.MUK) and, when asked, its curves as CSV
// (<name>.MUK.csv) beside the task.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "strength/ship_file.h"
#include "strength/strength.h"

namespace tarvelonda {

// The curves of one condition as CSV: X_M, AGIRLIK_T_M, SEPHIYE_T_M,
// KESME_T, MOMENT_TM, and with allowables KESME_YUZDE, MOMENT_YUZDE (of
// the sea allowables). One row at every read-out point and at every x
// where w or b changes its slope (load ends, stations, rows crossed by the
// waterline), x ascending. w and b are the values just forward of x (at
// the foremost end, just aft), so a row begins the step that follows it.
std::string StrengthCsv(const ShipData& ship, const StrengthResult& result);

// The ship file with everything it names, the lightship's loads read with
// the task reader. Throws Error as ReadShipFile and ReadTaskFile do.
ShipData ReadShip(const std::filesystem::path& shipFile);

struct StrengthRunOptions {
  std::filesystem::path shipFile;
  bool csv = false;    // <name>.MUK.csv beside each report
  bool batch = false;  // a folder is every task file in it, not its Tarvelonda.TSK
};

// Reads the ship once, then runs every target: a task file, or a folder
// meaning every task file in it in batch, its Tarvelonda.TSK otherwise (no
// target: the working folder's). Writes one line per condition to `out`:
// its status, the draughts at AP and FP, the largest percentage of the sea
// allowables (or "-"), the limit status and the task's path. Faults go to
// `err` as "HATA: ...", an exceeded allowable and a load beyond the
// stations as "UYARI: <path>:<line>: ...". Returns 0 when every condition
// was calculated and written, 1 otherwise.
int RunStrength(const std::vector<std::filesystem::path>& targets,
                const StrengthRunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tarvelonda
