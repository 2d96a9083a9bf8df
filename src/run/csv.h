// Numbers out to other tools: station tables, batch summaries and the
// comparison's data as CSV (RFC 4180: comma-separated, fields quoted where
// they must be, CR LF line ends, UTF-8), every number in the shortest text
// that reads back as the same double.
#pragma once

#include <string>
#include <vector>

#include "calc/distribution.h"

namespace tarvelonda {

// The shortest decimal text that reads back as exactly `value` ("0.1",
// "64.814999999999998" never; "1e+300" where shorter).
std::string ShortestNumber(double value);

// One field: quoted (with quotes doubled) when it holds a comma, a quote,
// a line end, or blanks at either end; 8-bit text that is not UTF-8 is
// read as the Turkish code page 1254.
std::string CsvField(const std::string& text);

// One record: the fields joined with commas, ended with CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

// The station table of one result: KESIT, X_M, Q_T_M, one row a station.
std::string StationTableCsv(const DistributionResult& result);

}  // namespace tarvelonda
