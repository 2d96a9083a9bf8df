#include <io.h>

#include "base/write_access.h"

namespace tarvelonda {

// The read-only attribute; a folder always takes new files here, and what
// the access lists refuse is reported when the file is written.
bool MayWrite(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  return _waccess(path.c_str(), 2) == 0;
}

}  // namespace tarvelonda
