// Whether this user may write a file, as the system decides: a save is
// refused before it writes anything, rather than replacing a file the
// user was not allowed to change (a rename needs no right on the file).
#pragma once

#include <filesystem>

namespace tarvelonda {

// For a file: whether it may be written. For a folder: whether files may
// be made in it. The user's effective rights decide, so the superuser may
// write a read-only file, as the system lets it.
bool MayWrite(const std::filesystem::path& path);

}  // namespace tarvelonda
