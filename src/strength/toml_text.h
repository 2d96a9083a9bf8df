// The ship file's text made safe for the TOML parser. toml++ 3.3 (the
// Debian 12 package) reaches an "unreachable" branch, undefined behaviour,
// when it asks whether a letter outside ASCII, such as Ş or Ü, is
// whitespace; it asks that of the text it reads. So the parser only ever
// gets ASCII: a letter in a double-quoted string becomes its \u escape,
// which gives the same value, and one in a comment an underscore.
#pragma once

#include <string>
#include <string_view>

namespace tarvelonda {

// The text with every letter outside ASCII escaped or, in a comment,
// replaced; lines stay where they were. Throws Error, its message
// beginning with `what` ("GEMI DOSYASI '...'") and naming the line and
// column, for bytes that are not UTF-8, for a letter outside ASCII
// anywhere else (TOML allows it only in strings and comments, and a
// single-quoted string cannot hold an escape), and for a backslash before
// such a letter.
std::string AsciiTomlText(std::string_view text, const std::string& what);

}  // namespace tarvelonda
