// The kinds of picture file the program writes, by extension. Read by the
// command line, its help text, the save dialog and the picture writer.
#pragma once

#include <string>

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

// The format for an extension such as ".PNG" or "pdf", or null.
inline const PictureFormat* PictureFormatFor(std::string extension) {
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const PictureFormat& f : kPictureFormats) {
    if (extension == f.name) return &f;
  }
  return nullptr;
}

}  // namespace tarvelonda
