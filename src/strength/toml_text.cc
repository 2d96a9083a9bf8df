#include "strength/toml_text.h"

#include <cstdio>

#include "base/error.h"

namespace tarvelonda {

namespace {

// The code point of the UTF-8 sequence at text[i] and its length, or 0
// for bytes that are not UTF-8 (overlong forms, surrogates, beyond U+10FFFF).
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (n == 0 || lead > 0xF4 || i + n > text.size()) return 0;
  cp = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::string Escape(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, cp > 0xFFFF ? "\\U%08X" : "\\u%04X",
                static_cast<unsigned>(cp));
  return buffer;
}

enum class In { kCode, kComment, kBasic, kMultiBasic, kLiteral, kMultiLiteral };

// Moves past the ASCII character at text[i] (with what belongs to it: an
// escape, or the rest of a triple quote) and into the part of the text it
// opens or closes; returns how many bytes that is, or 0 for a backslash
// before a letter outside ASCII.
size_t Step(In& in, std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  auto starts = [&](const char* s) { return text.substr(i, 3) == s; };
  size_t take = 1;
  switch (in) {
    case In::kCode:
      if (c == '#') {
        in = In::kComment;
      } else if (starts("\"\"\"")) {
        in = In::kMultiBasic;
        take = 3;
      } else if (c == '"') {
        in = In::kBasic;
      } else if (starts("'''")) {
        in = In::kMultiLiteral;
        take = 3;
      } else if (c == '\'') {
        in = In::kLiteral;
      }
      break;
    case In::kComment:
      if (c == '\n') in = In::kCode;
      break;
    case In::kBasic:
    case In::kMultiBasic:
      if (c == '\\') {
        if (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80) return 0;
        take = 2;  // the escape, which may be a quote
      } else if (in == In::kMultiBasic ? starts("\"\"\"") : c == '"' || c == '\n') {
        take = in == In::kMultiBasic ? 3 : 1;
        in = In::kCode;
      }
      break;
    case In::kLiteral:
      if (c == '\'' || c == '\n') in = In::kCode;
      break;
    case In::kMultiLiteral:
      if (starts("'''")) {
        in = In::kCode;
        take = 3;
      }
      break;
  }
  return take;
}

}  // namespace

std::string AsciiTomlText(std::string_view text, const std::string& what) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  In in = In::kCode;
  int line = 1;
  size_t lineStart = 0;
  auto fail = [&](size_t i, const std::string& detail) {
    const std::string where = "SUTUN " + std::to_string(i - lineStart + 1) + ": " + detail;
    throw Error(what + ", SATIR " + std::to_string(line) + ": " + where, line, where);
  };
  // A byte order mark is no part of the text.
  for (size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      char32_t cp = 0;
      const size_t n = DecodeUtf8(text, i, cp);
      if (n == 0) fail(i, "GECERLI UTF-8 DEGIL");
      if (in == In::kBasic || in == In::kMultiBasic) {
        out += Escape(cp);
      } else if (in == In::kComment) {
        out += '_';
      } else {
        fail(i, "ASCII DISI HARF YALNIZ CIFT TIRNAKLI METINDE YA DA YORUMDA OLABILIR");
      }
      i += n;
      continue;
    }
    const size_t take = Step(in, text, i);
    if (take == 0) fail(i, "TERS BOLUDEN SONRA ASCII DISI HARF GELEMEZ");
    for (size_t k = i; k < i + take && k < text.size(); ++k) {
      out += text[k];
      if (text[k] == '\n') {
        ++line;
        lineStart = k + 1;
      }
    }
    i += take;
  }
  return out;
}

}  // namespace tarvelonda
