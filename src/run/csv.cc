/*
 * Builds CSV text piece by piece. ShortestNumber and CsvNumber render doubles, CsvField encodes
 * and quotes text, and CsvRecord joins fields that are already encoded. CsvStart and
 * StationTableCsv assemble whole files from these pieces. The dialect decides the separator, the
 * decimal mark, inert text and the leading mark, so one file needs the same dialect passed to
 * every piece.
 */
#include "run/csv.h"

#include <charconv>

#include "draw/display_text.h"

namespace tarvelonda {

std::string ShortestNumber(double value) {
  char buffer[64];
  // Without a format and a precision, to_chars gives the shortest text
  // that reads back as the same double, in the "C" locale's form.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // A failed conversion gives an empty field rather than partial text.
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string CsvNumber(double value, const CsvDialect& dialect) {
  return DialectNumber(ShortestNumber(value), dialect);
}

std::string CsvField(const std::string& text, const CsvDialect& dialect) {
  const std::string utf8 = InertText(DisplayText(text), dialect);
  // The array ends with a null so find_first_of reads it as a C string. The separator comes from
  // the dialect, so under semicolons a comma alone does not force quoting.
  const char mustQuote[] = {dialect.separator, '"', '\r', '\n', '\0'};
  const bool quote = utf8.find_first_of(mustQuote) != std::string::npos ||
                     (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ' ||
                                        utf8.front() == '\t' || utf8.back() == '\t'));
  if (!quote) return utf8;
  std::string field = "\"";
  for (char c : utf8) {
    // A quote inside the field is doubled: 12" BORU becomes "12"" BORU".
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string CsvRecord(const std::vector<std::string>& fields, const CsvDialect& dialect) {
  std::string record;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += dialect.separator;
    record += fields[i];
  }
  return record + "\r\n";
}

std::string CsvStart(const CsvDialect& dialect) {
  return dialect.byteOrderMark ? "\xEF\xBB\xBF" : "";
}

std::string StationTableCsv(const DistributionResult& result, const CsvDialect& dialect) {
  std::string csv = CsvStart(dialect) + CsvRecord({"KESIT", "X_M", "Q_T_M"}, dialect);
  // About 32 bytes per row are reserved up front; the estimate affects only allocation, never the
  // output.
  csv.reserve(csv.size() + result.stationX.size() * 32);
  for (size_t j = 0; j < result.stationX.size(); ++j) {
    csv += CsvRecord({std::to_string(j + 1), CsvNumber(result.stationX[j], dialect),
                      CsvNumber(result.stationQ[j], dialect)},
                     dialect);
  }
  return csv;
}

}  // namespace tarvelonda
