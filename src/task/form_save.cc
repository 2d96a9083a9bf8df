// Saving the task form (declared in task/task_form.h): the bytes are read
// back before and after they reach the disk, and written beside the file
// so that a failure leaves the old one as it was.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "base/error.h"
#include "base/file_kind.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "base/write_access.h"
#include "task/task_file.h"
#include "task/task_form.h"
#include "task/task_paths.h"

namespace tarvelonda {

namespace {

// The file a save writes: the one a link points to, through every link.
std::filesystem::path LinkedFile(std::filesystem::path path) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, ec); ++hops) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

[[noreturn]] void NotSaved(const std::string& name, const std::string& why) {
  throw Error("GOREV DOSYASI '" + name + "' KAYDEDILEMEDI: " + why);
}

// Refuses, before anything is written, what the system would refuse: the
// user's own rights decide, as the system sees them.
void RefuseUnwritable(const std::filesystem::path& file, const std::string& name) {
  std::error_code ec;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, ec)) NotSaved(name, "KLASOR YOK");
  const std::string kind = NotRegularFile(file);
  if (!kind.empty()) NotSaved(name, "BU AD " + kind + "; SIRADAN BIR DOSYA OLMALI");
  if (std::filesystem::exists(file, ec) && !MayWrite(file)) {
    NotSaved(name, "DOSYAYA YAZMA IZNI YOK (SALT OKUNUR YA DA BASKASININ)");
  }
  if (!MayWrite(folder)) {
    NotSaved(name, "KLASORE YAZMA IZNI YOK ('" + PathUtf8(folder) +
                       "'); DOSYA YANINA YAZILIP YERINE KONAMAZ");
  }
}

// Writes the bytes beside the file, with the file's permissions.
void WriteBeside(const std::filesystem::path& scratch, const std::filesystem::path& file,
                 const std::string& bytes, const std::string& name) {
  errno = 0;
  std::ofstream out(scratch, std::ios::binary | std::ios::out | std::ios::trunc);
  if (out) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
  }
  std::error_code ec;
  if (!out) {
    const std::string why = LastSystemReason(scratch);
    std::filesystem::remove(scratch, ec);
    NotSaved(name, why);
  }
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (!ec && std::filesystem::exists(status)) {
    std::filesystem::permissions(scratch, status.permissions(),
                                 std::filesystem::perm_options::replace, ec);
  }
}

}  // namespace

void SaveTaskForm(const TaskForm& form, const std::filesystem::path& path) {
  const std::string name = PathUtf8(path);
  const std::string bytes = FormBytes(form);
  // Refused before anything is written when the reader would not read the
  // same task back.
  TaskData back;
  try {
    back = ParseTaskText(bytes, name);
  } catch (const Error& e) {
    throw Error("GOREV DOSYASI '" + name + "' KAYDEDILMEDI: " + e.what());
  }
  if (!SameTask(back, form.task)) {
    throw Error("GOREV DOSYASI '" + name +
                "' KAYDEDILMEDI: YAZILACAK DOSYA AYNI GOREV OLARAK GERI OKUNMUYOR");
  }
  const std::filesystem::path file = LinkedFile(path);
  RefuseUnwritable(file, name);
  std::filesystem::path temporary = file;
  temporary += ".kaydediliyor";
  WriteBeside(temporary, file, bytes, name);
  std::error_code ignored;
  // What is on the disk now is read back once more before it replaces the
  // file.
  bool same = false;
  try {
    same = SameTask(ReadTaskFile(temporary), form.task);
  } catch (const Error&) {
  }
  if (!same) {
    std::filesystem::remove(temporary, ignored);
    throw Error("GOREV DOSYASI '" + name + "' KAYDEDILMEDI: YAZILAN DOSYA GERI OKUNAMADI");
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ignored);
    NotSaved(name, SystemReason(ec));
  }
}

std::filesystem::path SaveAsPath(const std::filesystem::path& chosen) {
  std::filesystem::path path = chosen;
  if (!path.has_extension()) path += ".tsk";
  // The command line's rule for a task's name: its result must not
  // replace it.
  PathsFor(path);
  return path;
}

}  // namespace tarvelonda
