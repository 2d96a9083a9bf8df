/*
 * POSIX paths already hold the bytes the program uses, so both directions pass them through
 * unchanged.
 */
#include "base/path_text.h"

namespace tarvelonda {

std::string PathUtf8(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path PathFromUtf8(const std::string& text) { return std::filesystem::path(text); }

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  // The arguments are taken as given, with no conversion.
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace tarvelonda
