#include "draw/display_text.h"

#include <cstdint>

namespace tarvelonda {

namespace {

// Code points of bytes 0x80 to 0x9F in code page 1254; 0xFFFD where the
// code page leaves a byte undefined.
constexpr char16_t kHigh80[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178,
};

char32_t Cp1254(unsigned char b) {
  if (b < 0x80) return b;
  if (b < 0xA0) return kHigh80[b - 0x80];
  switch (b) {  // Where the code page differs from Latin-1.
    case 0xD0:
      return 0x011E;  // Ğ
    case 0xDD:
      return 0x0130;  // İ
    case 0xDE:
      return 0x015E;  // Ş
    case 0xF0:
      return 0x011F;  // ğ
    case 0xFD:
      return 0x0131;  // ı
    case 0xFE:
      return 0x015F;  // ş
    default:
      return b;
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool IsValidUtf8(const std::string& bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    size_t more = 0;
    char32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      more = 1, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3, c = b & 0x07;
    } else {
      return false;
    }
    for (size_t k = 1; k <= more; ++k) {
      if (i + k >= n) return false;
      const auto t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    i += more + 1;
  }
  return true;
}

std::string Cp1254Text(const std::string& utf8) {
  if (!IsValidUtf8(utf8)) return utf8;
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const size_t more = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = more == 0 ? b : more == 1 ? b & 0x1F : more == 2 ? b & 0x0F : b & 0x07;
    for (size_t k = 1; k <= more; ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    i += more + 1;
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if (c == 0xFFFD) return utf8;
    int byte = 0x80;
    while (byte <= 0xFF && Cp1254(static_cast<unsigned char>(byte)) != c) ++byte;
    if (byte > 0xFF) return utf8;  // no place for it: the text stays UTF-8
    out += static_cast<char>(byte);
  }
  // Bytes that would read back as UTF-8 would not show this text.
  return IsValidUtf8(out) && out != utf8 ? utf8 : out;
}

std::string DisplayText(const std::string& bytes) {
  if (IsValidUtf8(bytes)) return bytes;
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) AppendUtf8(out, Cp1254(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace tarvelonda
