#include "base/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/error.h"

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

// Exact integer arithmetic for the common case: |value| * 10^decimals
// rounded half away from zero, for up to 3 decimals and values below 1e15.
// Such a value is m * 2^-shift with m < 2^53 and shift > 0, so
// m * 10^decimals < 2^63 fits in 64 bits and the rounding is a shift and a
// look at the bits shifted out.
bool ScaledRounded(double magnitude, int decimals, uint64_t& out) {
  static constexpr uint64_t kPow10[] = {1, 10, 100, 1000};
  if (decimals < 0 || decimals > 3 || !(magnitude < 1e15)) return false;
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  const auto m = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;  // exponent <= 50 below 1e15
  const uint64_t n = m * kPow10[decimals];
  if (shift >= 64) {
    out = 0;  // n < 2^63 <= half a unit
    return true;
  }
  const uint64_t kept = n >> shift;
  const uint64_t dropped = n & ((uint64_t{1} << shift) - 1);
  out = kept + (dropped >= (uint64_t{1} << (shift - 1)) ? 1 : 0);
  return true;
}

// Writes the digits of `scaled` with a period before the last `decimals`,
// with at least one digit before the period; returns the end.
char* WriteScaled(uint64_t scaled, int decimals, char* first) {
  char digits[24];
  const int count =
      static_cast<int>(std::to_chars(digits, digits + sizeof digits, scaled).ptr - digits);
  const int width = std::max(count, decimals + 1);
  char* p = first;
  for (int i = 0; i < width; ++i) {
    if (i == width - decimals) *p++ = '.';
    const int k = i - (width - count);
    *p++ = k < 0 ? '0' : digits[k];
  }
  return p;
}

// Writes |value| rounded to `decimals` places, exact ties away from zero,
// starting at `first`; returns the new start (one earlier after a carry)
// and sets `last`. Outside the common case, to_chars rounds correctly but
// sends exact ties to even. A tie is only possible when
// |value| * 2^(decimals+1) is whole, and then the text with one more
// decimal is exact and ends in 5.
char* RoundedMagnitude(double value, int decimals, char* first, char*& last) {
  const double magnitude = std::fabs(value);
  uint64_t units = 0;
  if (ScaledRounded(magnitude, decimals, units)) {
    last = WriteScaled(units, decimals, first);
    return first;
  }
  char* const end = first + kBufferSize - 8;
  const double scaled = std::ldexp(magnitude, decimals + 1);
  if (scaled == std::floor(scaled)) {
    last = std::to_chars(first, end, magnitude, std::chars_format::fixed, decimals + 1).ptr;
    if (last[-1] == '5') {
      --last;                     // drop the 5
      if (decimals == 0) --last;  // and the period before it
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

std::string FormatPlain(double value, int decimals) {
  // With no integer width nothing is padded and every text, which has at
  // least one integer digit, carries the mark.
  std::string text = FormatFixed(value, 0, decimals);
  text.pop_back();
  return text;
}

std::string FormatWhole(double value, int width) {
  CheckFinite(value);
  char buffer[kBufferSize];
  char* first = buffer + 1;
  char* last = std::to_chars(first, buffer + kBufferSize, std::fabs(std::trunc(value)),
                             std::chars_format::fixed, 0)
                   .ptr;
  if (value <= -1) *--first = '-';
  const size_t length = static_cast<size_t>(last - first);
  std::string text;
  if (width > static_cast<int>(length)) text.append(width - length, ' ');
  text.append(first, length);
  return text;
}

// A plain decimal number: optional sign, digits with an optional period,
// optional exponent. Nothing else ("nan", "inf", "12,5", hex) is a number,
// and neither is a value beyond the range of a double.
bool ParsePlainNumber(std::string_view field, double& value) {
  size_t i = 0;
  const size_t n = field.size();
  auto digit = [&](size_t k) { return k < n && field[k] >= '0' && field[k] <= '9'; };
  if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
  const size_t mantissa = i;
  size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && field[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  if (i != n) return false;
  // from_chars takes no '+' and ignores the locale, so "1.5" is 1.5 even
  // where the desktop's locale writes decimals with a comma.
  double magnitude = 0;
  auto [end, ec] = std::from_chars(field.data() + mantissa, field.data() + n, magnitude);
  if (ec != std::errc() || end != field.data() + n || !std::isfinite(magnitude)) return false;
  value = (mantissa > 0 && field[0] == '-') ? -magnitude : magnitude;
  return true;
}

}  // namespace tarvelonda
