/*
 * Tests the text helpers: the number forms StrToInt takes and its exact error message, what Trim
 * removes, ASCII against Windows-1250 case rules, and the I/O error texts, including the fallback
 * for an unlisted code.
 */
#include "base/Text.h"

#include <gtest/gtest.h>

#include "base/ScriptError.h"

// Hex fills all 32 bits and reads as signed, so $FFFFFFFF is -1 and $80000000 is INT32_MIN.
// Leading zeros stay decimal: "007" is 7.
TEST(TextTest, StrToIntAcceptsTheScriptNumberForms) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"0", 0},           {"42", 42},          {"  42", 42},        {"-7", -7},
      {"+7", 7},          {"$20", 32},         {"x1F", 31},         {"X1f", 31},
      {"0x10", 16},       {"0X10", 16},        {"$FFFFFFFF", -1},   {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN}, {"$80000000", INT32_MIN}, {"007", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(text::StrToInt(c.text), c.value) << c.text;
}

// Trailing blanks, tabs, a sign before a hex prefix, prefixes without digits and values one past
// either int32 end must all raise the same message, which quotes the text.
TEST(TextTest, StrToIntRejectsEverythingElse) {
  for (const char* bad : {"", " ", "12px", "42 ", "2147483648", "-2147483649", "$", "0x", "$100000000", "-$1",
                          "1 2", "abc", "\t1", "+", "- 1"}) {
    try {
      text::StrToInt(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
    }
  }
}

TEST(TextTest, TrimRemovesControlCharactersAndBlanksOnly) {
  EXPECT_EQ(text::Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(text::Trim(std::string("\x01x\x1f", 3)), "x");
  // 0xA0 lies above 32, so Trim keeps it.
  EXPECT_EQ(text::Trim("\xA0x\xA0"), "\xA0x\xA0");  // a no-break space is a letter here
  EXPECT_EQ(text::Trim(" \t "), "");
}

TEST(TextTest, UpperAsciiLeavesAccentedLettersAlone) {
  EXPECT_EQ(text::UpperAscii("\xE8" "as"), "\xE8" "AS");  // čas -> čAS
}

TEST(TextTest, Cp1250CaseRulesCoverCzechLetters) {
  EXPECT_TRUE(text::SameTextCp1250("\xE8" "as", "\xC8" "AS"));  // čas / ČAS
  EXPECT_TRUE(text::SameTextCp1250("\x9E\x9A\xF8", "\x8E\x8A\xD8"));  // žšř / ŽŠŘ
  // These bytes differ by 0x20, like letter pairs do, yet must not compare equal.
  EXPECT_FALSE(text::SameTextCp1250("\xD7", "\xF7"));  // × and ÷ are not a letter pair
  EXPECT_EQ(text::UpperCp1250("\xFD\xE1\xED\xE9"), "\xDD\xC1\xCD\xC9");
}

TEST(TextTest, IOErrorTexts) {
  EXPECT_EQ(text::IOErrorText(2), "File not found");
  EXPECT_EQ(text::IOErrorText(3), "Invalid filename");
  EXPECT_EQ(text::IOErrorText(4), "Too many open files");
  EXPECT_EQ(text::IOErrorText(5), "File access denied");
  EXPECT_EQ(text::IOErrorText(100), "Read beyond end of file");
  EXPECT_EQ(text::IOErrorText(101), "Disk full");
  EXPECT_EQ(text::IOErrorText(106), "Invalid numeric input");
  // A code with no text of its own falls back to the number form.
  EXPECT_EQ(text::IOErrorText(183), "I/O error 183");
}
