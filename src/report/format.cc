#include "report/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "error.h"

namespace tarvelonda {

namespace {

// Room for any double in fixed notation with a few decimals, and padding.
constexpr int kBufferSize = 512;

void CheckFinite(double value) {
  if (!std::isfinite(value)) throw Error("SAYI SONLU DEGIL; RAPORA YAZILAMAZ");
}

// Adds one unit in the last place of the digits in [first, last), which
// may hold a period; a carry out of the first digit writes a '1' at
// first - 1 and returns true.
bool IncrementLastDigit(char* first, char* last) {
  for (char* p = last; p-- > first;) {
    if (*p == '.') continue;
    if (*p != '9') {
      ++*p;
      return false;
    }
    *p = '0';
  }
  first[-1] = '1';
  return true;
}

// Writes |value| rounded to `decimals` places, exact ties away from zero,
// starting at `first`; returns the new start (one earlier after a carry)
// and sets `last`. to_chars rounds correctly but sends exact ties to even.
// A tie is only possible when |value| * 2^(decimals+1) is whole, and then
// the text with one more decimal is exact and ends in 5.
char* RoundedMagnitude(double value, int decimals, char* first, char*& last) {
  const double magnitude = std::fabs(value);
  char* const end = first + kBufferSize - 8;
  const double scaled = std::ldexp(magnitude, decimals + 1);
  if (scaled == std::floor(scaled)) {
    last = std::to_chars(first, end, magnitude, std::chars_format::fixed, decimals + 1).ptr;
    if (last[-1] == '5') {
      --last;                                   // drop the 5
      if (decimals == 0) --last;                // and the period before it
      return IncrementLastDigit(first, last) ? first - 1 : first;
    }
  }
  last = std::to_chars(first, end, magnitude, std::chars_format::fixed, decimals).ptr;
  return first;
}

}  // namespace

std::string FormatFixed(double value, int intWidth, int decimals) {
  CheckFinite(value);
  char buffer[kBufferSize];
  char* last = nullptr;
  // Leave room in front for a carry digit and the sign.
  char* first = RoundedMagnitude(value, decimals, buffer + 2, last);
  if (value < 0 && std::find_if(first, last, [](char c) { return c != '0' && c != '.'; }) != last) {
    *--first = '-';
  }
  const char* period = std::find(first, last, '.');
  const int pos = period == last ? 0 : static_cast<int>(period - first) + 1;
  const int pad = intWidth - pos + 1 > 0 ? intWidth - pos + 1 : 0;
  const size_t length = static_cast<size_t>(last - first);
  std::string text;
  text.reserve(pad + length + 1);
  text.append(static_cast<size_t>(pad), ' ');
  text.append(first, length);
  if (text.size() > static_cast<size_t>(intWidth + decimals + 1)) text += '%';
  return text;
}

std::string FormatWhole(double value, int width) {
  CheckFinite(value);
  char buffer[kBufferSize];
  char* first = buffer + 1;
  char* last =
      std::to_chars(first, buffer + kBufferSize, std::fabs(std::trunc(value)), std::chars_format::fixed, 0).ptr;
  if (value <= -1) *--first = '-';
  const size_t length = static_cast<size_t>(last - first);
  std::string text;
  if (width > static_cast<int>(length)) text.append(width - length, ' ');
  text.append(first, length);
  return text;
}

}  // namespace tarvelonda
