#include "base/format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/error.h"

namespace tarvelonda {

namespace {

// Room for any double in fixed notation with a few decimals, and padding.
constexpr int kBufferSize = 512;
// Room in front of the digits for a carry digit, a sign and a few blanks.
constexpr int kRoomInFront = 32;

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
  // The bits say it: a biased exponent e and 52 stored bits mean
  // (2^52 + stored) * 2^(e - 1075), or stored * 2^-1074 when e is 0.
  const auto bits = std::bit_cast<uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  const uint64_t stored = bits & ((uint64_t{1} << 52) - 1);
  const uint64_t m = biased == 0 ? stored : stored | (uint64_t{1} << 52);
  const int shift = biased == 0 ? 1074 : 1075 - biased;  // at least 3 below 1e15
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

// Writes the digits of `scaled` with a period before the last `decimals`
// (at most 3), with at least one digit before the period; returns the end.
char* WriteScaled(uint64_t scaled, int decimals, char* first) {
  static constexpr uint64_t kPow10[] = {1, 10, 100, 1000};
  char* last = std::to_chars(first, first + 24, scaled / kPow10[decimals]).ptr;
  if (decimals > 0) {
    *last++ = '.';
    uint64_t fraction = scaled % kPow10[decimals];
    for (int i = decimals; i-- > 0; fraction /= 10)
      last[i] = static_cast<char>('0' + fraction % 10);
    last += decimals;
  }
  return last;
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
  char* const end = first + kBufferSize - kRoomInFront - 8;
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

void AppendFixed(std::string& out, double value, int intWidth, int decimals) {
  CheckFinite(value);
  char buffer[kBufferSize];
  char* last = nullptr;
  // Leave room in front for the blanks, a carry digit and the sign.
  char* first = RoundedMagnitude(value, decimals, buffer + kRoomInFront, last);
  if (value < 0 && std::find_if(first, last, [](char c) { return c != '0' && c != '.'; }) != last) {
    *--first = '-';
  }
  const char* period = std::find(first, last, '.');
  const int pos = period == last ? 0 : static_cast<int>(period - first) + 1;
  const int pad = intWidth - pos + 1 > 0 ? intWidth - pos + 1 : 0;
  const size_t length = static_cast<size_t>(last - first);
  const bool over = pad + length > static_cast<size_t>(intWidth + decimals + 1);
  if (pad <= first - buffer) {
    // The usual few blanks go in front in the buffer: one append.
    first -= pad;
    std::fill(first, first + pad, ' ');
    if (over) *last++ = '%';
    out.append(first, last);
    return;
  }
  out.append(static_cast<size_t>(pad), ' ');
  out.append(first, length);
  if (over) out += '%';
}

std::string FormatFixed(double value, int intWidth, int decimals) {
  std::string text;
  AppendFixed(text, value, intWidth, decimals);
  return text;
}

std::string FormatPlain(double value, int decimals) {
  // With no integer width nothing is padded and every text, which has at
  // least one integer digit, carries the mark.
  std::string text = FormatFixed(value, 0, decimals);
  text.pop_back();
  return text;
}

void AppendWhole(std::string& out, double value, int width) {
  CheckFinite(value);
  char buffer[kBufferSize];
  char* first = buffer + 1;
  const double whole = std::fabs(std::trunc(value));
  // Below 2^63 the whole number's digits are those of an integer.
  char* last =
      whole < 0x1p63
          ? std::to_chars(first, buffer + kBufferSize, static_cast<uint64_t>(whole)).ptr
          : std::to_chars(first, buffer + kBufferSize, whole, std::chars_format::fixed, 0).ptr;
  if (value <= -1) *--first = '-';
  const size_t length = static_cast<size_t>(last - first);
  if (width > static_cast<int>(length)) out.append(width - length, ' ');
  out.append(first, length);
}

std::string FormatWhole(double value, int width) {
  std::string text;
  AppendWhole(text, value, width);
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
