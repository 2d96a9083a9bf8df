/*
 * Converts between UTF-16 paths and UTF-8 text with the Windows API. Each conversion calls the API
 * twice: once with no buffer to learn the size, then to fill a buffer of exactly that size.
 */
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "base/path_text.h"

namespace tarvelonda {

namespace {

std::string Utf8(const std::wstring& wide) {
  // Empty input returns at once, so a zero length never reaches the API.
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

}  // namespace

std::string PathUtf8(const std::filesystem::path& path) { return Utf8(path.native()); }

std::filesystem::path PathFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return std::filesystem::path(wide);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  // UTF-8 output to the console then shows the converted text correctly.
  SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // If the wide command line cannot be split, the narrow arguments are used as they are.
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(Utf8(wide[i]));
  // The array from CommandLineToArgvW is freed only after every argument has been copied out.
  LocalFree(wide);
  return args;
}

}  // namespace tarvelonda
