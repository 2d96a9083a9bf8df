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

// Text typed into a task file of code page 1254 is written in its bytes,
// and reads back as typed; what has no place there stays UTF-8.
TEST(DisplayText, TextInCodePage1254) {
  const struct {
    std::string typed, bytes;
  } cases[] = {
      {"\xC5\x9E\xC3\x9CKR\xC3\x9C I\xC5\x9EIK \xC4\x9F", "\xDE\xDCKR\xDC I\xDEIK \xF0"},
      {"AMBAR 1", "AMBAR 1"},
      {"\xE2\x82\xAC 5", "\x80 5"},          // the euro sign has a place
      {"\xD0\x96 TANK", "\xD0\x96 TANK"},    // a Cyrillic letter has none
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},      // nor the replacement sign
      {"\xFF\xFE bytes", "\xFF\xFE bytes"},  // not UTF-8: left alone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1254Text(c.typed), c.bytes) << c.typed;
    if (IsValidUtf8(c.typed)) {
      EXPECT_EQ(DisplayText(Cp1254Text(c.typed)), c.typed);
    }
  }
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
