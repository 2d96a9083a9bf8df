#include "task/output_guard.h"

#include <algorithm>
#include <cctype>

#include "base/error.h"
#include "base/path_text.h"
#include "task/task_file.h"

namespace tarvelonda {

namespace {

std::string Refusal(const std::filesystem::path& output, const std::string& what) {
  return what + " '" + PathUtf8(output) + "' YAZILMADI: ";
}

// Throws when `output` is a task file of any run: a .TSK name, or an
// existing ordinary file that the reader reads through. Reading stops at
// the first value that does not fit the form, so a picture, a table or a
// result file costs a few lines.
void RefuseAnyTaskFile(const std::filesystem::path& output, const std::string& what) {
  const std::string extension = PathUtf8(output.extension());
  if (std::equal(extension.begin(), extension.end(), ".TSK", ".TSK" + 4,
                 [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; })) {
    throw Error(Refusal(output, what) + "ADI GOREV DOSYASI UZANTISI (.TSK) TASIYOR");
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(output, ec)) return;
  bool task = false;
  try {
    ReadTaskFile(output);
    task = true;
  } catch (...) {
    // Not a task: any fault of reading means the reader would refuse it.
  }
  if (task) throw Error(Refusal(output, what) + "BU DOSYA BIR GOREV DOSYASI");
}

// Throws when `output` is `task` itself. equivalent() compares the files
// themselves (device and inode, or the file index on Windows), so a link
// or another spelling is caught too.
void RefuseTheTask(const std::filesystem::path& output, const std::filesystem::path& task,
                   const std::string& what) {
  std::error_code ec;
  if (std::filesystem::equivalent(output, task, ec) && !ec) {
    throw Error(Refusal(output, what) + "BU DOSYA GOREV DOSYASININ KENDISI ('" + PathUtf8(task) +
                "')");
  }
}

}  // namespace

void RefuseOverwritingTask(const std::filesystem::path& output,
                           const std::vector<std::filesystem::path>& tasks,
                           const std::string& what) {
  for (const std::filesystem::path& task : tasks) RefuseTheTask(output, task, what);
  RefuseAnyTaskFile(output, what);
}

RunOutputs::RunOutputs(const std::vector<std::filesystem::path>& tasks,
                       const std::vector<std::filesystem::path>& inputs)
    : tasks_(tasks), inputs_(inputs) {
  for (const std::filesystem::path& task : tasks) taskKeys_.try_emplace(SameFileKey(task), task);
}

void RunOutputs::Claim(const std::filesystem::path& output, const std::string& what,
                       const std::filesystem::path& task) {
  std::error_code ec;
  if (std::filesystem::exists(output, ec)) {
    // Only an existing file can be one of the run's tasks. Asking every
    // task for every output would cost a batch of thousands millions of
    // calls, so names go first, and each task is asked only where a hard
    // link may hide it.
    if (const auto it = taskKeys_.find(SameFileKey(output)); it != taskKeys_.end()) {
      RefuseTheTask(output, it->second, what);
    }
    std::error_code links;
    if (std::filesystem::hard_link_count(output, links) > 1 && !links) {
      for (const std::filesystem::path& t : tasks_) RefuseTheTask(output, t, what);
    }
    // The other inputs are a few files: each is asked.
    for (const std::filesystem::path& input : inputs_) {
      std::error_code same;
      if (std::filesystem::equivalent(output, input, same) && !same) {
        throw Error(Refusal(output, what) + "BU DOSYA CALISMANIN OKUDUGU BIR GIRDI DOSYASI ('" +
                    PathUtf8(input) + "')");
      }
    }
  }
  RefuseAnyTaskFile(output, what);
  const std::filesystem::path taskKey = task.empty() ? task : SameFileKey(task);
  std::lock_guard<std::mutex> lock(mutex_);
  const auto [it, added] =
      claimed_.try_emplace(SameFileKey(output), Owner{what, taskKey, PathUtf8(task)});
  if (added || (it->second.what == what && it->second.task == taskKey)) return;
  const Owner& first = it->second;
  throw Error(Refusal(output, what) + "AYNI CALISMADA " +
              (first.task.empty() ? "" : "'" + first.taskText + "' ICIN ") + first.what +
              " OLARAK YAZILIYOR");
}

}  // namespace tarvelonda
