// The command line: what to run and how. Knows nothing of the windows, so
// a build without them reads it the same way.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/spreadsheet.h"

namespace tarvelonda {

enum class Mode {
  kWindows,  // one task with the windows and prompts
  kBatch,    // many tasks, no screen
  kCheck,    // many tasks read and calculated, nothing written
  kCompare,  // many tasks' curves side by side, in a window or a file
  kEdit,     // the task editor, on one task file or a new task
  kExit,     // nothing to run: help, version or a command-line error
  // the longitudinal strength of each task against one ship
  kStrength,
};

struct CommandLine {
  Mode mode = Mode::kWindows;
  // What to run: task files or folders. Empty for the working folder.
  std::vector<std::filesystem::path> paths;
  int jobs = 0;                   // batch threads; 0 is one per core
  bool qtNotes = false;           // --debug: let the toolkit's warnings through
  std::string graph;              // --graph: the picture format of the batch graphs, or empty
  bool choose = false;            // --open without a path: ask for the task file
  bool strict = false;            // --strict: --check counts warnings as faults
  bool stationCsv = false;        // --csv: each station table beside its result
  std::filesystem::path summary;  // --summary: the batch's figures as CSV
  std::filesystem::path out;      // --out: the comparison's file, or empty for its window
  int exitStatus = 0;             // for kExit: 0 after help or version, 2 after an error
  // --csv-dialect: of the CSV files and the table the comparison copies.
  CsvDialect csvDialect = kRfc4180Csv;
  // --strength: the ship file, and whether --batch came with it (a folder
  // then means every task in it).
  std::filesystem::path strength;
  bool batch = false;
};

// Parses the arguments. Help and the version go to `out`; a command-line
// error goes to `err` and gives kExit with status 2: an unknown option,
// more than one path without --batch, --batch without a path, a path
// that does not exist, or a picture format (--graph, --out) outside
// `pictures`, the names of those this build can write (empty: every one
// in kPictureFormats), so that it is refused before any work.
CommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err, const std::vector<std::string>& pictures = {});

}  // namespace tarvelonda
