#include "editor/edited_task.h"

#include <fstream>
#include <sstream>

#include "base/error.h"
#include "base/path_text.h"
#include "check/findings.h"
#include "task/task_file.h"

namespace tarvelonda {

namespace {

// The path as every message shows it: whole, from the root.
std::filesystem::path WholePath(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(path, ec);
  return path.empty() || ec ? path : whole;
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The task's bytes, or the Error a run would give: the file and the line,
// and the likely cause of the fault, each on its line.
std::string TaskBytes(const std::filesystem::path& path) {
  ReadTrace trace;
  try {
    ReadTaskFile(path, &trace);
  } catch (const Error& e) {
    std::string text = e.what();
    for (const Finding& note : LikelyCauses(e, trace)) {
      text += "\n" + FindingLine(PathUtf8(path), note);
    }
    throw Error(text, e.line(), e.detail());
  }
  return FileBytes(path);
}

}  // namespace

EditedTask OpenEditedTask(const std::filesystem::path& path) {
  EditedTask task;
  task.path = WholePath(path);
  std::error_code ec;
  if (!task.path.empty() && !std::filesystem::exists(task.path, ec)) {
    // A new task is named as save-as names it: "yeni" makes yeni.tsk, or
    // opens it when it is there; a result file's name is refused.
    task.path = SaveAsPath(task.path);
  }
  if (task.path.empty() || !std::filesystem::exists(task.path, ec)) {
    task.form = NewTaskForm();
    return task;
  }
  task.onDisk = true;
  task.savedBytes = TaskBytes(task.path);
  task.form = OpenTaskForm(task.savedBytes, PathUtf8(task.path));
  return task;
}

std::optional<std::string> ChangedOnDisk(const std::filesystem::path& path,
                                         const std::string& savedBytes) {
  std::string bytes = FileBytes(path);
  if (bytes == savedBytes) return std::nullopt;
  return bytes;
}

}  // namespace tarvelonda
