#include "base/CodePage.h"

#include <gtest/gtest.h>

namespace {

// One UTF-16 unit of the basic plane in UTF-8.
std::string Utf8Of(char16_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c < 0x800) return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
  return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          static_cast<char>(0x80 | (c & 0x3F))};
}

TEST(CodePageUtf16Test, EveryByteSurvivesTheRoundTripAsOneUnit) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::u16string utf16 = codepage::Cp1250ToUtf16(all);
  ASSERT_EQ(utf16.size(), all.size());
  EXPECT_EQ(codepage::Utf16ToCp1250(utf16), all);
  // The UTF-8 edge gives the same character for every byte.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(Utf8Of(utf16[b]), codepage::Cp1250ToUtf8(all.substr(b, 1))) << b;
}

TEST(CodePageUtf16Test, TextsBothWays) {
  const struct {
    std::u16string utf16;
    std::string cp1250;  // what the UTF-16 becomes
  } cases[] = {
      {u"", ""},
      // "Žluťoučký kůň"
      {u"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"},
      {u"\u010C\u0161\u0159\u011B \u20AC \u2122", "\xC8\x9A\xF8\xEC \x80 \x99"},
      // A character the code page lacks is one "?", whatever its UTF-16 form.
      {u"a\u4E2Db", "a?b"},
      {u"a\U0001F600b", "a?b"},         // a surrogate pair
      {u"a\xD800", "a?"},               // a high surrogate at the end
      {u"a\xD800" u"b", "a?b"},         // a high surrogate before a plain unit
      {u"a\xDC00" u"b", "a?b"},         // a low surrogate alone
      {u"\xD800\xD800\xDC00", "??"},    // a lone high, then a pair
      {u"\u00E9\u0301", "\xE9?"},       // a combining mark is a character of its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codepage::Utf16ToCp1250(c.utf16), c.cp1250) << c.cp1250;
    // Texts that hold only the code page's characters come back the same.
    if (c.cp1250.find('?') == std::string::npos) {
      EXPECT_EQ(codepage::Cp1250ToUtf16(c.cp1250), c.utf16) << c.cp1250;
    }
  }
}

}  // namespace
