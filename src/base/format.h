// Fixed-width number text for the result file and the prompt titles.
#pragma once

#include <string>
#include <string_view>

namespace tarvelonda {

// The value rounded to `decimals` places (exact ties away from zero), with
// blanks in front so that the period stands at column intWidth + 1. A value
// whose integer part needs more room is written in full with a trailing
// "%". A value that rounds to zero has no minus sign. Throws Error for a
// value that is not finite, so no "inf" or "nan" ever reaches a report.
std::string FormatFixed(double value, int intWidth, int decimals);
// The same text added to `out`, for a report built in one buffer.
void AppendFixed(std::string& out, double value, int intWidth, int decimals);

// The value rounded as FormatFixed rounds it, with no blanks in front and no
// overflow mark: for messages and summaries that a program may read back.
std::string FormatPlain(double value, int decimals);

// The value truncated toward zero, right-aligned to `width`; a longer text
// is written in full.
std::string FormatWhole(double value, int width);
void AppendWhole(std::string& out, double value, int width);

// Reads a plain decimal number: an optional sign, digits with an optional
// period, an optional exponent; nothing else ("nan", "inf", "12,5", hex),
// and no value beyond the range of a double. The locale plays no part.
bool ParsePlainNumber(std::string_view text, double& value);

}  // namespace tarvelonda
