#include "base/output_file.h"

#include <cerrno>
#include <fstream>

#include "base/error.h"
#include "base/file_kind.h"
#include "base/path_text.h"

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

void RefuseOverwritingTask(const std::filesystem::path& output, const std::filesystem::path& task,
                           const std::string& what) {
  std::error_code ec;
  // equivalent() compares the files themselves (device and inode, or the
  // file index on Windows), so a link or another spelling is caught too.
  if (std::filesystem::equivalent(output, task, ec) && !ec) {
    throw Error(what + " '" + PathUtf8(output) +
                "' YAZILMADI: BU DOSYA GOREV DOSYASININ KENDISI ('" + PathUtf8(task) + "')");
  }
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
