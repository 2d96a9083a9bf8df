#include "base/output_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cwctype>
#include <fstream>

#include "base/error.h"
#include "base/file_kind.h"
#include "base/path_text.h"
#include "run/task_file.h"

namespace tarvelonda {

std::string SystemReason(std::error_code ec) {
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) {
    return "IZIN YOK";
  }
  if (ec == std::errc::read_only_file_system) return "DOSYA SISTEMI SALT OKUNUR";
  if (ec == std::errc::no_space_on_device) return "DISKTE YER YOK";
  if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
    return "KLASOR YOK";
  }
  if (ec == std::errc::is_a_directory) return "BU AD BIR KLASOR";
  if (ec == std::errc::file_too_large) return "DOSYA COK BUYUK";
  if (!ec) return "NEDENI BILINMIYOR";
  return "SISTEM HATASI: " + ec.message();
}

std::string LastSystemReason(const std::filesystem::path& path) {
  const int code = errno;
  std::error_code ec;
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return "KLASOR YOK";
  return SystemReason(std::error_code(code, std::generic_category()));
}

std::filesystem::path BesideResult(const std::filesystem::path& result, std::string_view suffix,
                                   std::string_view extension) {
  std::filesystem::path name = result.stem();
  name += std::string(suffix);
  name += std::string(extension);
  return result.parent_path() / name;
}

std::filesystem::path SameFileKey(const std::filesystem::path& path) {
  std::error_code ec;
  // Absolute first: a relative name with no existing folder part would
  // stay relative.
  std::filesystem::path key = std::filesystem::absolute(path, ec);
  if (ec) key = path;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(key, ec);
  key = ec ? key.lexically_normal() : canonical;
#ifdef _WIN32
  std::wstring text = key.native();
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  key = text;
#endif
  return key;
}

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

RunOutputs::RunOutputs(const std::vector<std::filesystem::path>& tasks) : tasks_(tasks) {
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

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    const std::string& what) {
  const std::string kind = NotRegularFile(path);
  if (!kind.empty()) {
    throw Error(what + " '" + PathUtf8(path) + "' YAZILAMADI: BU AD " + kind +
                "; SIRADAN BIR DOSYA OLMALI");
  }
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::out | std::ios::trunc);
  if (!out)
    throw Error(what + " '" + PathUtf8(path) + "' OLUSTURULAMADI: " + LastSystemReason(path));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) throw Error(what + " '" + PathUtf8(path) + "' YAZILAMADI: " + LastSystemReason(path));
  out.close();
  if (out.fail())
    throw Error(what + " '" + PathUtf8(path) + "' YAZILAMADI: " + LastSystemReason(path));
}

}  // namespace tarvelonda
