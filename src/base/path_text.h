// Paths as the program's text: UTF-8 on every system, so that a Turkish
// user name in a Windows path (C:\Users\Şükrü\...) reads right in messages,
// prompts and files, and UTF-8 text from the command line makes the same
// path again. The platform's half lives in path_text_posix.cc and
// path_text_win32.cc.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvelonda {

// The path as UTF-8 (on POSIX systems the bytes as they are).
std::string PathUtf8(const std::filesystem::path& path);

// The path that UTF-8 text names.
std::filesystem::path PathFromUtf8(const std::string& text);

// The program's arguments as UTF-8 text: on Windows read again as UTF-16
// from the system, since the narrow ones lose what the code page lacks.
// Also makes the console take UTF-8 there.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace tarvelonda
