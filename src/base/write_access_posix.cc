/*
 * Uses faccessat with AT_EACCESS, so the effective user's rights decide, as for the superuser.
 */
#include <fcntl.h>
#include <unistd.h>

#include "base/write_access.h"

namespace tarvelonda {

bool MayWrite(const std::filesystem::path& path) {
  std::error_code ec;
  // A folder also needs the search right for new files.
  const int mode = std::filesystem::is_directory(path, ec) ? W_OK | X_OK : W_OK;
  return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

}  // namespace tarvelonda
