// The files the program writes: one rule that keeps every output off the
// task it was made from, and the system's reason, in the program's voice,
// when a file cannot be made or written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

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

// Throws Error when `output` is the task file itself: the same file by
// identity, through links and, on Windows, in any case. `what` names the
// output in the message ("RESIM").
void RefuseOverwritingTask(const std::filesystem::path& output, const std::filesystem::path& task,
                           const std::string& what);

// Replaces the file at `path` with `bytes`. Throws Error with the reason
// when it cannot, for a name that exists and is not an ordinary file too.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    const std::string& what);

}  // namespace tarvelonda
