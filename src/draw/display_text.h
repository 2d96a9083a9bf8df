// Turning the 8-bit texts of the task file into text for the screen.
#pragma once

#include <string>

namespace tarvelonda {

// The bytes as UTF-8 when they are valid UTF-8, and otherwise read as the
// Turkish Windows code page (1254) and converted to UTF-8. Either way a
// description with İ, ş, ğ or ı reads right on screen.
std::string DisplayText(const std::string& bytes);

bool IsValidUtf8(const std::string& bytes);

// Text (UTF-8) as a file written in code page 1254 holds it, when every
// character has a place in that code page; otherwise the text unchanged.
// DisplayText reads the result back as the same text.
std::string Cp1254Text(const std::string& utf8);

}  // namespace tarvelonda
