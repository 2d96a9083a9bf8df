// The one guard between the files a run writes and the user's task files:
// no output replaces a task file, whether the run reads it or not, nor
// another output of the same run.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/output_file.h"

namespace tarvelonda {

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
  // `inputs`: other files the run reads (a ship's tables), which no
  // output may replace either.
  explicit RunOutputs(const std::vector<std::filesystem::path>& tasks,
                      const std::vector<std::filesystem::path>& inputs = {});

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
  std::vector<std::filesystem::path> inputs_;
  std::map<std::filesystem::path, std::filesystem::path> taskKeys_;  // SameFileKey to task
  std::mutex mutex_;
  std::map<std::filesystem::path, Owner> claimed_;
};

}  // namespace tarvelonda
