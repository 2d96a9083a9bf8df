#include "base/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "base/error.h"

namespace tarvelonda {
namespace {

struct FixedCase {
  double value;
  int intWidth;
  int decimals;
  const char* text;
};

TEST(FormatFixed, Table) {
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
    EXPECT_EQ(FormatFixed(c.value, c.intWidth, c.decimals), c.text)
        << c.value << " " << c.intWidth << " " << c.decimals;
  }
}

// |value| rounded half away from zero from its exact decimal expansion,
// which printf gives in full with a long enough precision.
std::string ReferenceFixed(double value, int intWidth, int decimals) {
  std::vector<char> exact(1500);
  std::snprintf(exact.data(), exact.size(), "%.1100f", std::fabs(value));
  std::string digits(exact.data());
  const size_t period = digits.find('.');
  std::string kept = digits.substr(0, period + 1 + decimals);
  if (digits[period + 1 + decimals] >= '5') {
    size_t i = kept.size();
    for (;;) {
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
  if (value < 0 && kept.find_first_not_of("0.") != std::string::npos) kept.insert(0, "-");
  const int pos = static_cast<int>(kept.find('.')) + 1;
  if (intWidth - pos + 1 > 0) kept.insert(0, intWidth - pos + 1, ' ');
  if (kept.size() > static_cast<size_t>(intWidth + decimals + 1)) kept += '%';
  return kept;
}

TEST(FormatFixed, AgreesWithTheExactDecimalExpansion) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-12, 20);
  for (int i = 0; i < 20000; ++i) {
    double value = unit(rng) * std::pow(10.0, exponent(rng));
    if (i % 4 == 0) value = std::round(value * 1000) / 1000 + (i % 8 == 0 ? 0.0005 : 0.0);
    if (i % 16 == 1) value = std::ldexp(std::round(std::ldexp(value, 4)), -4);  // exact ties
    const int decimals = 1 + i % 6;
    ASSERT_EQ(FormatFixed(value, 3, decimals), ReferenceFixed(value, 3, decimals))
        << value << " with " << decimals;
  }
}

TEST(FormatWhole, Table) {
  EXPECT_EQ(FormatWhole(7, 4), "   7");
  EXPECT_EQ(FormatWhole(12345, 2), "12345");
  EXPECT_EQ(FormatWhole(2.7, 2), " 2");
  EXPECT_EQ(FormatWhole(-2.7, 3), " -2");
  EXPECT_EQ(FormatWhole(-0.5, 2), " 0");
  EXPECT_EQ(FormatWhole(21, 2), "21");
  EXPECT_EQ(FormatWhole(2000, 2), "2000");
}

TEST(Format, NonFiniteValuesAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_THROW(FormatFixed(inf, 3, 3), Error);
  EXPECT_THROW(FormatFixed(-inf, 3, 3), Error);
  EXPECT_THROW(FormatFixed(std::nan(""), 3, 3), Error);
  EXPECT_THROW(FormatWhole(inf, 2), Error);
}

}  // namespace
}  // namespace tarvelonda
