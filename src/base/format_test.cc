/*
 * Tests the number formatting in three ways. A table gives fixed inputs and their exact text. A
 * random run compares FormatFixed with a reference that rounds printf's exact decimal expansion
 * half away from zero. A large run compares AppendFixed and AppendWhole with the string-per-number
 * formatting kept in namespace `previous`, digit for digit. That run also checks that the Append
 * functions add to text already present. The last test requires that non-finite values throw
 * Error.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/error.h"

namespace tarvelonda {
namespace {

// One input and the exact text FormatFixed must give for it.
struct FixedCase {
  double value;
  int intWidth;
  int decimals;
  const char* text;
};

TEST(FormatFixed, Table) {
  // A "%" ends any text longer than intWidth + decimals + 1: 1234.5 at width 3 needs four integer
  // characters.
  const FixedCase cases[] = {
      {12.5, 3, 3, " 12.500"},
      {0, 3, 3, "  0.000"},
      {-5.2, 3, 3, " -5.200"},
      {123.4, 3, 3, "123.400"},
      {1234.5, 3, 3, "1234.500%"},
      {-123.4, 3, 3, "-123.400%"},  // the sign counts as an integer character
      {7, 4, 1, "   7.0"},
      {1500, 6, 2, "  1500.00"},
      {0, 6, 2, "     0.00"},
      {0.9999999999999999, 3, 3, "  1.000"},
      {999.9996, 3, 3, "1000.000%"},  // rounding carries into a new digit
      // Exact binary ties go away from zero.
      {12.25, 4, 1, "  12.3"},
      {-12.25, 4, 1, " -12.3"},
      {0.125, 4, 2, "   0.13"},
      {9.995, 4, 2, "   9.99"},  // stored just below the tie
      {2.675, 4, 2, "   2.67"},  // stored as 2.67499999...
      {0.625, 4, 2, "   0.63"},
      // A value that rounds to zero has no minus sign.
      {-0.001, 4, 2, "   0.00"},
      {-0.0, 3, 3, "  0.000"},
      {-0.005, 4, 2, "  -0.01"},  // 0.005 is stored above the tie
      {1e20, 3, 1, "100000000000000000000.0%"},
  };
  for (const FixedCase& c : cases) {
    // The streamed inputs show which case failed.
    EXPECT_EQ(FormatFixed(c.value, c.intWidth, c.decimals), c.text)
        << c.value << " " << c.intWidth << " " << c.decimals;
  }
}

// |value| rounded half away from zero from its exact decimal expansion,
// which printf gives in full with a long enough precision.
std::string ReferenceFixed(double value, int intWidth, int decimals) {
  // No double has more than 1074 digits after the point, so 1100 decimals print it exactly. The
  // buffer holds the 309 integer digits of the largest double as well.
  std::vector<char> exact(1500);
  std::snprintf(exact.data(), exact.size(), "%.1100f", std::fabs(value));
  std::string digits(exact.data());
  const size_t period = digits.find('.');
  std::string kept = digits.substr(0, period + 1 + decimals);
  // The expansion is exact, so a first dropped digit of 5 or more means at or above half a unit,
  // and the kept digits round up.
  if (digits[period + 1 + decimals] >= '5') {
    size_t i = kept.size();
    for (;;) {
      // A carry past the first digit adds a new one: 9.996 at two decimals gives "9.99", then
      // rounds up to "10.00".
      if (i == 0) {
        kept.insert(kept.begin(), '1');
        break;
      }
      --i;
      if (kept[i] == '.') continue;
      if (kept[i] != '9') {
        ++kept[i];
        break;
      }
      kept[i] = '0';
    }
  }
  // A minus is written only when some digit is not zero, matching the rule that a value rounding
  // to zero is unsigned.
  if (value < 0 && kept.find_first_not_of("0.") != std::string::npos) kept.insert(0, "-");
  const int pos = static_cast<int>(kept.find('.')) + 1;
  // Blanks move the period to column intWidth + 1.
  if (intWidth - pos + 1 > 0) kept.insert(0, intWidth - pos + 1, ' ');
  if (kept.size() > static_cast<size_t>(intWidth + decimals + 1)) kept += '%';
  return kept;
}

TEST(FormatFixed, AgreesWithTheExactDecimalExpansion) {
  // A fixed seed makes every run test the same values.
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-12, 20);
  for (int i = 0; i < 20000; ++i) {
    double value = unit(rng) * std::pow(10.0, exponent(rng));
    // Every fourth value is cut to three decimals, and every eighth also gets 0.0005 added, so it
    // falls a hair either side of a three-decimal tie.
    if (i % 4 == 0) value = std::round(value * 1000) / 1000 + (i % 8 == 0 ? 0.0005 : 0.0);
    // Rounding to a multiple of 1/16 makes binary ties that are exact at one to three decimals. i
    // % 16 == 1 never meets i % 4 == 0.
    if (i % 16 == 1) value = std::ldexp(std::round(std::ldexp(value, 4)), -4);  // exact ties
    // Decimals run from 1 to 6, so values beyond 3 exercise the to_chars path instead of the
    // integer one.
    const int decimals = 1 + i % 6;
    ASSERT_EQ(FormatFixed(value, 3, decimals), ReferenceFixed(value, 3, decimals))
        << value << " with " << decimals;
  }
}

// The number formatting as it was before it wrote into one buffer, kept
// to hold the faster one to every digit: frexp and ldexp for the common
// case, to_chars for the rest, and a string per number.
namespace previous {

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

bool ScaledRounded(double magnitude, int decimals, uint64_t& out) {
  static constexpr uint64_t kPow10[] = {1, 10, 100, 1000};
  if (decimals < 0 || decimals > 3 || !(magnitude < 1e15)) return false;
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  // The fraction lies in [0.5, 1), so times 2^53 it is a whole number below 2^53 and the cast is
  // exact; magnitude is then m * 2^(exponent - 53).
  const auto m = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;
  const uint64_t n = m * kPow10[decimals];
  // A shift of 64 or more means a value far below half a unit, so it rounds to 0.
  if (shift >= 64) {
    out = 0;
    return true;
  }
  const uint64_t kept = n >> shift;
  const uint64_t dropped = n & ((uint64_t{1} << shift) - 1);
  out = kept + (dropped >= (uint64_t{1} << (shift - 1)) ? 1 : 0);
  return true;
}

char* WriteScaled(uint64_t scaled, int decimals, char* first) {
  char digits[24];
  const int count =
      static_cast<int>(std::to_chars(digits, digits + sizeof digits, scaled).ptr - digits);
  // Writing at least decimals + 1 digits keeps a zero before the period: scaled 5 at 3 decimals
  // gives "0.005".
  const int width = std::max(count, decimals + 1);
  char* p = first;
  for (int i = 0; i < width; ++i) {
    if (i == width - decimals) *p++ = '.';
    // A negative k pads with leading zeros up to that width.
    const int k = i - (width - count);
    *p++ = k < 0 ? '0' : digits[k];
  }
  return p;
}

char* RoundedMagnitude(double value, int decimals, char* first, char*& last) {
  const double magnitude = std::fabs(value);
  uint64_t units = 0;
  if (ScaledRounded(magnitude, decimals, units)) {
    last = WriteScaled(units, decimals, first);
    return first;
  }
  char* const end = first + 512 - 8;
  const double scaled = std::ldexp(magnitude, decimals + 1);
  if (scaled == std::floor(scaled)) {
    last = std::to_chars(first, end, magnitude, std::chars_format::fixed, decimals + 1).ptr;
    if (last[-1] == '5') {
      --last;
      if (decimals == 0) --last;
      return IncrementLastDigit(first, last) ? first - 1 : first;
    }
  }
  last = std::to_chars(first, end, magnitude, std::chars_format::fixed, decimals).ptr;
  return first;
}

std::string FormatFixed(double value, int intWidth, int decimals) {
  char buffer[512];
  char* last = nullptr;
  // Two places in front hold a carry digit and a sign.
  char* first = RoundedMagnitude(value, decimals, buffer + 2, last);
  if (value < 0 && std::find_if(first, last, [](char c) { return c != '0' && c != '.'; }) != last) {
    *--first = '-';
  }
  const char* period = std::find(first, last, '.');
  const int pos = period == last ? 0 : static_cast<int>(period - first) + 1;
  const int pad = intWidth - pos + 1 > 0 ? intWidth - pos + 1 : 0;
  std::string text(static_cast<size_t>(pad), ' ');
  text.append(first, last);
  if (text.size() > static_cast<size_t>(intWidth + decimals + 1)) text += '%';
  return text;
}

std::string FormatWhole(double value, int width) {
  char buffer[512];
  char* first = buffer + 1;
  // Every whole number goes through to_chars here, with no integer path.
  char* last =
      std::to_chars(first, buffer + 512, std::fabs(std::trunc(value)), std::chars_format::fixed, 0)
          .ptr;
  if (value <= -1) *--first = '-';
  const size_t length = static_cast<size_t>(last - first);
  std::string text;
  if (width > static_cast<int>(length)) text.append(width - length, ' ');
  text.append(first, length);
  return text;
}

}  // namespace previous

// Values of every kind a report meets and some it should never meet:
// every magnitude, exact binary ties, values a hair either side of a
// decimal tie, whole numbers, the edge of the exact integer case (1e15),
// subnormals, signed zeros and huge values.
std::vector<double> ManyValues() {
  // Fixed edge cases come first: signed zeros, the 1e15 bound of the integer case, subnormals, the
  // largest double, values either side of decimal ties, and powers of two around the 64-bit
  // limits.
  std::vector<double> values = {0.0,
                                -0.0,
                                1e15,
                                std::nextafter(1e15, 0.0),
                                -1e15,
                                1e20,
                                -1e300,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                0.0005,
                                0.00049999999999999,
                                999.9995,
                                9999.95,
                                99.995,
                                -0.0004,
                                0x1p52,
                                0x1p53,
                                0x1p63,
                                0x1p64};
  // Case 0 keeps the plain random value.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-20, 22);
  for (int i = 0; i < 100000; ++i) {
    double value = unit(rng) * std::pow(10.0, exponent(rng));
    switch (i % 5) {
      case 1:  // exact binary ties at every place
        // A multiple of 2^-(1 + i % 12) is an exact binary tie at some number of places.
        value = std::ldexp(std::round(std::ldexp(value, 1 + i % 12)), -(1 + i % 12));
        break;
      case 2:  // a decimal tie and its neighbours
        value = std::round(value * 1000) / 1000 + 0.0005;
        // i % 3 keeps the tie, or takes its neighbour toward zero or away from it.
        value = i % 3 == 0 ? value : std::nextafter(value, i % 3 == 1 ? 0.0 : 1e300);
        break;
      case 3:  // whole numbers
        value = std::round(value);
        break;
      case 4:  // a bit pattern of any kind
        value = std::bit_cast<double>(rng());
        // Formatting refuses non-finite values, so those bit patterns become 0.5.
        if (!std::isfinite(value)) value = 0.5;
        break;
    }
    values.push_back(value);
  }
  return values;
}

TEST(FormatFixed, AgreesWithThePreviousFormattingOnManyValues) {
  // The pairs include a zero width, zero decimals and five decimals, which the integer case does
  // not take.
  const int widths[][2] = {{3, 3}, {4, 1}, {4, 2}, {6, 2}, {0, 2}, {0, 3}, {3, 0}, {2, 5}};
  for (double value : ManyValues()) {
    for (const auto& [intWidth, decimals] : widths) {
      // The "X" prefix must survive, so AppendFixed adds to `out` and does not replace it.
      std::string appended = "X";
      AppendFixed(appended, value, intWidth, decimals);
      // hexfloat prints a failing value exactly, so it can be rebuilt.
      ASSERT_EQ(appended, "X" + previous::FormatFixed(value, intWidth, decimals))
          << std::hexfloat << value << " " << intWidth << " " << decimals;
    }
    std::string whole = "Y";
    AppendWhole(whole, value, 4);
    ASSERT_EQ(whole, "Y" + previous::FormatWhole(value, 4)) << std::hexfloat << value;
  }
}

TEST(FormatWhole, Table) {
  EXPECT_EQ(FormatWhole(7, 4), "   7");
  EXPECT_EQ(FormatWhole(12345, 2), "12345");
  EXPECT_EQ(FormatWhole(2.7, 2), " 2");
  // Truncation goes toward zero, so -2.7 gives -2.
  EXPECT_EQ(FormatWhole(-2.7, 3), " -2");
  // -0.5 truncates to 0 and, being above -1, gets no minus.
  EXPECT_EQ(FormatWhole(-0.5, 2), " 0");
  EXPECT_EQ(FormatWhole(21, 2), "21");
  EXPECT_EQ(FormatWhole(2000, 2), "2000");
}

TEST(Format, NonFiniteValuesAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  // Both infinities and NaN must throw, so none reach a report.
  EXPECT_THROW(FormatFixed(inf, 3, 3), Error);
  EXPECT_THROW(FormatFixed(-inf, 3, 3), Error);
  EXPECT_THROW(FormatFixed(std::nan(""), 3, 3), Error);
  EXPECT_THROW(FormatWhole(inf, 2), Error);
}

}  // namespace
}  // namespace tarvelonda
