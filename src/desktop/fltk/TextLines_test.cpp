/*
 * Tests line splitting, tab stops, word wrap in both long-word modes, and layout, using a measure
 * where every width is ten times the character count.
 */
#include "desktop/fltk/TextLines.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Every character is 10 pixels wide.
int Measure(const std::string& s) { return static_cast<int>(s.size()) * 10; }

TEST(TextLinesTest, LineBreaksOfEveryKindEndALine) {
  EXPECT_EQ(SplitTextLines("one\r\ntwo\rthree\nfour"), (Lines{"one", "two", "three", "four"}));
  EXPECT_EQ(SplitTextLines(""), (Lines{""}));
  EXPECT_EQ(SplitTextLines("a\r\n"), (Lines{"a", ""}));
  // LF followed by CR counts as two line ends, not one pair, so an empty line sits between them.
  EXPECT_EQ(SplitTextLines("a\n\rb"), (Lines{"a", "", "b"}));
}

TEST(TextLinesTest, TabsStopEveryEightCharacters) {
  EXPECT_EQ(ExpandTabs("a\tb"), "a       b");
  EXPECT_EQ(ExpandTabs("12345678\tx"), "12345678        x");
  EXPECT_EQ(ExpandTabs("none"), "none");
}

TEST(TextLinesTest, WrapBreaksAtBlanksAndDropsThem) {
  struct Case {
    std::string line;
    int width;
    Lines expected;
  };
  // At width 70, "one two" measures exactly 70 and fits, but adding " three" does not; in Keep
  // mode a word that is too long gets a line of its own.
  const Case cases[] = {
      {"one two three", 70, {"one two", "three"}},
      {"one two three", 130, {"one two three"}},
      {"one  two", 40, {"one", "two"}},
      {"  indented word", 110, {"  indented", "word"}},
      {"averyveryverylongword x", 50, {"averyveryverylongword", "x"}},
      {"x averyveryverylongword", 50, {"x", "averyveryverylongword"}},
      {"", 50, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapTextLine(c.line, c.width, Measure), c.expected) << c.line;
}

TEST(TextLinesTest, LongWordsBreakBetweenCharactersWhenAsked) {
  EXPECT_EQ(WrapTextLine("ab abcdefghij c", 40, Measure, TLongWords::Break), (Lines{"ab", "abcd", "efgh", "ij c"}));
  // At width 5 not even one character fits, yet each line still takes one, so ten characters give
  // ten lines.
  EXPECT_EQ(WrapTextLine("abcdefghij", 5, Measure, TLongWords::Break).size(), 10u);
}

TEST(TextLinesTest, LayoutWrapsEachHardLineOnlyWhenAsked) {
  EXPECT_EQ(LayoutTextLines("aa bb\r\ncc", 30, Measure), (Lines{"aa", "bb", "cc"}));
  EXPECT_EQ(LayoutTextLines("aa bb\r\ncc", 0, Measure), (Lines{"aa bb", "cc"}));
}

}  // namespace
