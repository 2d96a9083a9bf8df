// The kinds of file the program writes, by extension: the pictures, and
// the comparison's data. Read by the command line, its help text, the save
// dialogs and the picture writers; the one place that reads an extension.
#pragma once

#include <filesystem>
#include <string>

#include "base/path_text.h"

namespace tarvelonda {

struct PictureFormat {
  const char* name;  // the extension, lower case, without the period
  const char* description;
};

inline constexpr PictureFormat kPictureFormats[] = {
    {"png", "PNG RESMI"},
    {"svg", "SVG CIZIMI"},
    {"pdf", "PDF BELGESI"},
};

// The comparison's data (--compare --out), written by every build.
inline constexpr PictureFormat kCsvFormat = {"csv", "CSV VERISI"};

namespace picture_formats_detail {
// ".PNG" or "png" as "png": case never decides a format.
inline std::string Plain(std::string extension) {
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension;
}
}  // namespace picture_formats_detail

// The picture format for an extension such as ".PNG" or "pdf", or null.
inline const PictureFormat* PictureFormatFor(const std::string& extension) {
  const std::string plain = picture_formats_detail::Plain(extension);
  for (const PictureFormat& f : kPictureFormats) {
    if (plain == f.name) return &f;
  }
  return nullptr;
}

// The format of the file `path` names, by its extension in any case
// ("k.Svg" is SVG): a picture format, or with `data` also kCsvFormat;
// null for anything else.
inline const PictureFormat* FileFormatFor(const std::filesystem::path& path, bool data = false) {
  const std::string extension = PathUtf8(path.extension());
  if (data && picture_formats_detail::Plain(extension) == kCsvFormat.name) return &kCsvFormat;
  return PictureFormatFor(extension);
}

}  // namespace tarvelonda
