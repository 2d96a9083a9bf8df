#include "draw/display_text.h"

#include <gtest/gtest.h>

namespace tarvelonda {
namespace {

TEST(DisplayText, Utf8StaysAndCodePage1254IsConverted) {
  EXPECT_EQ(DisplayText("AMBAR 1"), "AMBAR 1");
  EXPECT_EQ(DisplayText("\xC4\xB0\xC5\x9F\xC4\x9F\xC4\xB1"), "İşğı");  // already UTF-8
  EXPECT_EQ(DisplayText("\xDD\xFE\xF0\xFD \xC7\xD6\xDC\xDE\xD0"), "İşğı ÇÖÜŞĞ");
  EXPECT_EQ(DisplayText("\x80\x81"), "€\xEF\xBF\xBD");
}

TEST(DisplayText, Utf8Validation) {
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x9A\xA2"));   // a four-byte character
  EXPECT_FALSE(IsValidUtf8("\xC4"));              // cut short
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));          // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
}

}  // namespace
}  // namespace tarvelonda
