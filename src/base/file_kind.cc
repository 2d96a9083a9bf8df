/*
 * Names the kind of a path that exists but is not an ordinary file, so a caller can refuse it with
 * a message in the program's words. The status follows links, and the error code keeps a failing
 * lookup from throwing.
 */
#include "base/file_kind.h"

namespace tarvelonda {

namespace {

const char* KindName(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory:
      return "BIR KLASOR";
    case std::filesystem::file_type::fifo:
      return "BIR ADLANDIRILMIS BORU (FIFO)";
    case std::filesystem::file_type::character:
      return "BIR KARAKTER AYGITI";
    case std::filesystem::file_type::block:
      return "BIR BLOK AYGITI";
    case std::filesystem::file_type::socket:
      return "BIR SOKET";
    default:
      // Any other type, such as an unknown one, gets the general wording.
      return "SIRADAN BIR DOSYA DEGIL";
  }
}

}  // namespace

std::string NotRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  // A failed lookup yields a status that exists() rejects, so it gives an empty result as for a
  // missing path.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return "";
  return KindName(status.type());
}

}  // namespace tarvelonda
