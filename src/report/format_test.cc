#include "report/format.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "error.h"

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
