// Many tasks in one go, without a screen: every prompt takes the answer
// that pressing Enter would give, so each result file is the one an
// interactive run answered with Enter would write, byte for byte.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/figures.h"
#include "base/spreadsheet.h"
#include "screens/picture_screens.h"

namespace tarvelonda {

// The columns of a batch summary line, in order, for the help text.
std::string BatchColumnNames();

// The summary line of one task: its status, then the figures that the
// table of columns puts on the line (total weight, station count, centre
// of gravity, correction passes), blank-separated and aligned, then the
// task's path, which runs to the end of the line. A failed task (null
// `figures`) shows "-" for every number.
std::string BatchLine(const std::filesystem::path& task, const TaskFigures* figures);

// The batch summary's CSV: its start and header, then one row per task:
// its figures, the result's left empty for a task that failed
// (`failure`), the warnings counted for every task. With `strength`, a
// strength run's figures after the others.
std::string SummaryHeader(bool strength, const CsvDialect& dialect);
std::string SummaryRow(const std::filesystem::path& task, const TaskFigures& figures,
                       const std::string& failure, const CsvDialect& dialect,
                       bool strength = false);

// Runs every target (a task file, or a folder meaning its Tarvelonda.TSK).
// Writes one summary line per target to `out` in the order given, and
// every failure to `err` as "HATA: <task path>: <message>" (or
// "HATA: <message>" when the message names the task), followed by its
// likely cause as "NOT: <task path>:<line>: <cause>", then goes on with
// the next target. Warnings go to `err` as "UYARI: <task path>:<line>:
// <message>"; they leave the task done. Tasks run on `threads` threads (0: one per core);
// targets that share a result file run one after the other. With a
// `pictures` writer, each task that succeeds also gets its graph beside its
// result file, named like it with the writer's extension; with
// `stationCsv`, its station table as CSV (kalkis.csv); with a `summary`
// path, one CSV row per task there, in the order given; both CSV files in
// `csvDialect`. Returns 0 when
// every task succeeded and every file was written, 1 otherwise.
struct BatchOptions {
  int threads = 0;                    // 0: one per core
  PictureWriter* pictures = nullptr;  // the graph beside each result
  bool stationCsv = false;            // the station table beside each result, as CSV
  std::filesystem::path summary;      // a CSV of every task's figures, or empty
  // Of the station tables and the summary.
  CsvDialect csvDialect = kRfc4180Csv;
};
int RunBatch(const std::vector<std::filesystem::path>& targets, std::ostream& out,
             std::ostream& err, const BatchOptions& options);
inline int RunBatch(const std::vector<std::filesystem::path>& targets, std::ostream& out,
                    std::ostream& err, int threads = 0, PictureWriter* pictures = nullptr) {
  return RunBatch(targets, out, err, BatchOptions{threads, pictures, false, {}});
}

}  // namespace tarvelonda
