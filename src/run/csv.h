// Numbers out to other tools: station tables, batch summaries and the
// comparison's data as CSV (by default RFC 4180: comma-separated, fields
// quoted where they must be, CR LF line ends, UTF-8; or a spreadsheet's
// dialect), every number in the shortest text that reads back as the same
// double.
#pragma once

#include <string>
#include <vector>

#include "base/spreadsheet.h"
#include "calc/distribution.h"

namespace tarvelonda {

// The shortest decimal text that reads back as exactly `value` ("0.1",
// "64.814999999999998" never; "1e+300" where shorter).
std::string ShortestNumber(double value);

// A number field: ShortestNumber with the dialect's decimal separator.
std::string CsvNumber(double value, const CsvDialect& dialect = kRfc4180Csv);

// One text field: made inert where the dialect asks for it (InertText),
// and quoted (with quotes doubled) when it holds the separator, a quote,
// a line end, or blanks at either end; 8-bit text that is not UTF-8 is
// read as the Turkish code page 1254.
std::string CsvField(const std::string& text, const CsvDialect& dialect = kRfc4180Csv);

// One record: the fields joined with the dialect's separator, ended with
// CR LF.
std::string CsvRecord(const std::vector<std::string>& fields,
                      const CsvDialect& dialect = kRfc4180Csv);

// What a CSV file begins with: the byte-order mark where the dialect has
// one, else nothing.
std::string CsvStart(const CsvDialect& dialect);

// The station table of one result: KESIT, X_M, Q_T_M, one row a station.
std::string StationTableCsv(const DistributionResult& result,
                            const CsvDialect& dialect = kRfc4180Csv);

}  // namespace tarvelonda
