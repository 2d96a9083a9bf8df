// How tables go out to spreadsheets: plain RFC 4180 CSV for other tools,
// or the form a Turkish spreadsheet reads as it is meant (semicolons
// between fields, a decimal comma, a UTF-8 byte-order mark, and no text
// that it would take for a formula). Used by the CSV files and by the
// tables copied to the clipboard.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvelonda {

struct CsvDialect {
  const char* name;
  char separator;      // between the fields of a CSV record
  char decimal;        // the decimal separator of numbers
  bool byteOrderMark;  // a CSV file starts with UTF-8's byte-order mark
  bool inertText;      // text that begins as a formula does gets a leading '
};

inline constexpr CsvDialect kRfc4180Csv{"rfc4180", ',', '.', false, false};
inline constexpr CsvDialect kTurkishSpreadsheet{"excel-tr", ';', ',', true, true};
inline constexpr CsvDialect kCsvDialects[] = {kRfc4180Csv, kTurkishSpreadsheet};

// The dialect of that name ("rfc4180", "excel-tr"), or nothing.
std::optional<CsvDialect> CsvDialectNamed(const std::string& name);
std::vector<std::string> CsvDialectNames();

// A number's text ("-61.901", "1e+300") with the dialect's decimal
// separator.
std::string DialectNumber(std::string number, const CsvDialect& dialect);

// A text cell as the dialect needs it: where the dialect asks for it, a
// text that begins with =, +, -, @, a tab or a carriage return gets a
// leading apostrophe, so that a spreadsheet shows it as text and never
// runs it as a formula. Only for text: numbers go through DialectNumber.
std::string InertText(const std::string& text, const CsvDialect& dialect);

}  // namespace tarvelonda
