// Strength runs: every loading condition against one ship, each with its
// strength report (<name>.MUK) and, when asked, its curves as CSV
// (<name>.MUK.csv) beside the task.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/figures.h"
#include "base/finding.h"
#include "base/spreadsheet.h"
#include "draw/canvas.h"
#include "draw/strength_picture.h"
#include "strength/ship_file.h"
#include "strength/strength.h"
#include "task/task_data.h"

namespace tarvelonda {

// The curves of one condition as CSV: X_M, AGIRLIK_T_M, SEPHIYE_T_M,
// KESME_T, MOMENT_TM, and with allowables KESME_YUZDE, MOMENT_YUZDE (of
// the sea allowables). One row at every read-out point and at every x
// where w or b changes its slope (load ends, stations, rows crossed by the
// waterline), x ascending. w and b are the values just forward of x (at
// the foremost end, just aft), so a row begins the step that follows it.
std::string StrengthCsv(const ShipData& ship, const StrengthResult& result);
// The x values of those rows.
std::vector<double> StrengthCsvXs(const StrengthResult& result);

// The ship file with everything it names, the lightship's loads read with
// the task reader. Throws Error as ReadShipFile and ReadTaskFile do, with
// the file whose line is wrong as Error::file() (the ship file's own
// faults too), so that --check can list them on their lines.
ShipData ReadShip(const std::filesystem::path& shipFile);

// One thing found about a condition's strength, with the file whose line
// it concerns.
struct StrengthFinding {
  std::filesystem::path file;
  Finding finding;
};

// What a calculated condition calls for beyond its figures, as warnings
// (with `strict`, faults): each load lying beyond the Bonjean stations,
// where the hull gives no buoyancy, on its line in the lightship or the
// task; and each allowable exceeded, at a read-out point or at an extreme
// between them, on the task's range line, its message naming the
// allowables' rows. In that order.
std::vector<StrengthFinding> StrengthFindings(const ShipData& ship,
                                              const std::filesystem::path& taskFile,
                                              const TaskData& task, const StrengthResult& r,
                                              bool strict = false);

// "UYARI: <file>:<line>: <message>", as batch runs write their findings.
std::string StrengthFindingText(const StrengthFinding& f);

// --check --strength: the ship's faults, on their lines, then each task
// named as --check lists it, followed by its strength: the fault that
// keeps it from floating, or StrengthFindings. Returns 1 when the ship or
// a task has a fault (with `strict`, a warning too), 0 otherwise.
int RunStrengthCheck(const std::vector<std::filesystem::path>& names,
                     const std::filesystem::path& shipFile, std::ostream& out, bool strict);

struct StrengthRunOptions {
  std::filesystem::path shipFile;
  bool csv = false;    // <name>.MUK.csv beside each report
  bool batch = false;  // a folder is every task file in it, not its Tarvelonda.TSK
  // --out: the condition's picture (SVG, PNG, PDF) or its curves (CSV), by
  // the extension, besides its report; empty for none.
  std::filesystem::path out;
  // Writes a page as PNG or PDF; empty in a build that writes SVG only.
  std::function<void(const Page&, const std::filesystem::path&)> savePage;
  // --summary: one row per condition, the batch summary's columns with the
  // strength's after them; empty for none.
  std::filesystem::path summary;
  CsvDialect csvDialect = kRfc4180Csv;
  // The window: shows the conditions calculated, with the warnings found
  // (UTF-8), once every file is written; returns its exit status. A run
  // without --batch shows its condition when this is set; --compare
  // --strength without --out shows its conditions.
  std::function<int(const ShipData&, const std::vector<StrengthCondition>&,
                    const std::vector<std::string>& warnings)>
      show;
};

// A condition's strength among the figures of the summary: the draughts,
// displacement and LCB, the extremes of largest magnitude with their x,
// the largest shares of the sea allowables, and the limit status.
void AddStrengthFigures(const StrengthResult& r, TaskFigures& figures);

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

// --compare --strength: each task named (a file, or a folder meaning every
// task file in it) calculated against the ship, in order, nothing written.
// A task that fails is left out and reported to `err` as batch mode
// reports it, and `failed` becomes true; the warnings of those calculated
// go to `err` too, and into `warnings` when given.
std::vector<StrengthCondition> CalculateStrengthConditions(
    const ShipData& ship, const std::vector<std::filesystem::path>& names, std::ostream& err,
    bool& failed, std::vector<std::string>* warnings = nullptr);

// One row per condition and x of its curves' CSV (StrengthCsv): GOREV_DOSYASI,
// X_M, KESME_T, MOMENT_TM, and with allowables KESME_YUZDE, MOMENT_YUZDE,
// numbers in the shortest exact text, in the dialect.
std::string StrengthComparisonCsv(const ShipData& ship,
                                  const std::vector<StrengthCondition>& conditions,
                                  const CsvDialect& dialect = kRfc4180Csv);

// --compare --strength --out FILE: the conditions' SF and BM on one scale
// with the allowables and the envelope of their values, as the picture or
// the CSV that the extension names. Returns 0 when every condition was
// calculated and the file written, 1 otherwise.
int RunStrengthComparison(const std::vector<std::filesystem::path>& names,
                          const StrengthRunOptions& options, const CsvDialect& dialect,
                          std::ostream& err);

}  // namespace tarvelonda
