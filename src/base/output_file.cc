#include "base/output_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cwctype>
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
