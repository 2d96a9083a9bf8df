/*
 * Finds dialects by name in kCsvDialects and shapes cell text for them. Numbers get the dialect's
 * decimal separator, and text that looks like a formula gets a leading apostrophe where the
 * dialect asks for it.
 */
#include "base/spreadsheet.h"

namespace tarvelonda {

std::optional<CsvDialect> CsvDialectNamed(const std::string& name) {
  for (const CsvDialect& d : kCsvDialects) {
    if (name == d.name) return d;
  }
  return std::nullopt;
}

std::vector<std::string> CsvDialectNames() {
  std::vector<std::string> names;
  for (const CsvDialect& d : kCsvDialects) names.push_back(d.name);
  return names;
}

std::string DialectNumber(std::string number, const CsvDialect& dialect) {
  for (char& c : number) {
    // With excel-tr, "-61.901" becomes "-61,901", while "1e+300" has no point and passes
    // unchanged.
    if (c == '.') c = dialect.decimal;
  }
  return number;
}

std::string InertText(const std::string& text, const CsvDialect& dialect) {
  // Empty text has no first character to test, so it is returned as is.
  if (!dialect.inertText || text.empty()) return text;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return "'" + text;
    default:
      return text;
  }
}

}  // namespace tarvelonda
