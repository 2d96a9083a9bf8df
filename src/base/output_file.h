// The files the program writes: their names, and the system's reason, in
// the program's voice, when a file cannot be made or written. The guard
// that keeps every output off the user's task files is task/output_guard.h.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarvelonda {

// The system's reason for a failed file operation: "IZIN YOK" (permission
// denied), "DOSYA SISTEMI SALT OKUNUR", "DISKTE YER YOK", "KLASOR YOK", or
// the system's own words for anything rarer.
std::string SystemReason(std::error_code ec);

// The reason for the last failed C library call (errno), or for a missing
// folder when `path`'s folder does not exist.
std::string LastSystemReason(const std::filesystem::path& path);

// A file beside the result, named like it: "kalkis.OUT" with "_girdi" and
// ".png" gives "kalkis_girdi.png" in the same folder.
std::filesystem::path BesideResult(const std::filesystem::path& result, std::string_view suffix,
                                   std::string_view extension);

// The key by which two names are the same file: the absolute path with
// links resolved, and on Windows, which ignores case in file names, in
// lower case. Works for files that do not exist yet.
std::filesystem::path SameFileKey(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes`. Throws Error with the reason
// when it cannot, for a name that exists and is not an ordinary file too.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    const std::string& what);

}  // namespace tarvelonda
