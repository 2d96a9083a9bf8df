// The files the program writes: one guard that keeps every output off the
// user's task files and off the run's other outputs, and the system's
// reason, in the program's voice, when a file cannot be made or written.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarvelonda {

// The system's reason for a failed file operation: "IZIN YOK" (permission
// denied), "DOSYA SISTEMI SALT OKUNUR", "DISKTE YER YOK", "KLASOR YOK", or
// the system's own words for anything rarer.
std::string SystemReason(std::error_code ec);

// The reason for the last failed C library call (errno), or for a missing
// folder when `path`'s folder does not exist.
std::string LastSystemReason(const std::filesystem::path& path);

// A file beside the result, named like it: "kalkis.OUT" with "_girdi" and
// ".png" gives "kalkis_girdi.png" in the same folder.
std::filesystem::path BesideResult(const std::filesystem::path& result, std::string_view suffix,
                                   std::string_view extension);

// The key by which two names are the same file: the absolute path with
// links resolved, and on Windows, which ignores case in file names, in
// lower case. Works for files that do not exist yet.
std::filesystem::path SameFileKey(const std::filesystem::path& path);

// The one guard between an output and the user's task files. Throws Error
// naming `output` when writing it would replace a task file:
//  - one of `tasks` (the run's), by identity: links, hard links and, on
//    Windows, another case of the same name;
//  - any name that ends in .TSK in any case, existing or not, since a
//    folder batch would take it for a task;
//  - any existing file that the task reader accepts as a task.
// `what` names the output in the message ("RESIM").
void RefuseOverwritingTask(const std::filesystem::path& output,
                           const std::vector<std::filesystem::path>& tasks,
                           const std::string& what);
inline void RefuseOverwritingTask(const std::filesystem::path& output,
                                  const std::filesystem::path& task, const std::string& what) {
  RefuseOverwritingTask(output, std::vector<std::filesystem::path>{task}, what);
}

// Every file one run writes: result files, station tables, pictures, the
// summary, the comparison. Each output is claimed before it is written, so
// that none replaces a task file (RefuseOverwritingTask) or another output
// of the same run. Claims may come from many threads at once.
class RunOutputs {
 public:
  explicit RunOutputs(const std::vector<std::filesystem::path>& tasks);

  // Throws Error naming `output` when it may not be written; otherwise
  // records it as the `what` of `task` (empty for an output of the whole
  // run). The same output claimed again for the same task and purpose, as
  // when a task is named twice, is its own file and passes.
  void Claim(const std::filesystem::path& output, const std::string& what,
             const std::filesystem::path& task = {});

 private:
  struct Owner {
    std::string what;
    std::filesystem::path task;  // as SameFileKey gives it
    std::string taskText;        // as the claim named it, for the message
  };
  std::vector<std::filesystem::path> tasks_;
  std::map<std::filesystem::path, std::filesystem::path> taskKeys_;  // SameFileKey to task
  std::mutex mutex_;
  std::map<std::filesystem::path, Owner> claimed_;
};

// Replaces the file at `path` with `bytes`. Throws Error with the reason
// when it cannot, for a name that exists and is not an ordinary file too.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    const std::string& what);

}  // namespace tarvelonda
