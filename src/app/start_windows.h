// Starting the run with windows and prompts. The Qt build implements it in
// start_windows_qt.cc, the Windows build in start_windows_win32.cc, and a
// build without windows in start_windows_none.cc, which only says so.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "draw/comparison.h"
#include "run/batch.h"
#include "run/strength_run.h"

namespace tarvelonda {

// The picture formats this build writes, as kPictureFormats names them:
// the command line refuses the others before any work.
std::vector<std::string> PictureFormatsWritten();

// Runs the task named by `target` (empty: the working folder) with the
// windows; returns the process exit status. `qtNotes` lets the toolkit's
// own warnings through to standard error; its errors always are. With
// `choose`, the user picks the task file in a file chooser first;
// cancelling it ends the program quietly with status 0.
int RunWithWindows(const std::filesystem::path& target, bool qtNotes, bool choose = false);

// Runs a batch that also draws each task's graph in the given picture
// format, with no display (see RunBatch); returns the process exit status.
int RunBatchWithPictures(const std::vector<std::filesystem::path>& targets, BatchOptions options,
                         const std::string& format);

// Saves a page as PNG or PDF.
using PageSaver = std::function<void(const Page&, const std::filesystem::path&)>;

// Runs `body` where pages can be saved as PNG and PDF with no display,
// handing it the saver (the strength pictures); returns its status, or 2
// where this build cannot.
int WithPageSaving(const std::function<int(const PageSaver&)>& body);

// Shows the strength of the conditions against the ship in a window,
// with the run's warnings (UTF-8); returns the process exit status when it
// is closed. Without a display: with `needDisplay` that is a fault (status
// 1), otherwise nothing is shown and the status is 0.
int ShowStrength(const ShipData& ship, const std::vector<StrengthCondition>& conditions,
                 const std::vector<std::string>& warnings, bool qtNotes, bool needDisplay);

// Opens the task editor on `task` (empty: a new task); returns the
// process exit status.
int RunEditor(const std::filesystem::path& task, bool qtNotes);

// Shows the conditions side by side in a window, or with `out` writes the
// comparison's picture (by its extension) without a display; returns the
// process exit status. The window copies its table in `dialect`.
int RunComparison(const std::vector<Condition>& conditions, const std::filesystem::path& out,
                  bool qtNotes, const CsvDialect& dialect = kRfc4180Csv);

}  // namespace tarvelonda
