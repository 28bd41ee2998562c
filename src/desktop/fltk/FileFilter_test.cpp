/*
 * Tests ParseFileFilter and FileFilterMatches on Windows-1250 filter strings: how they split into
 * description and pattern-list pairs, which malformed parts are dropped, and matching without
 * regard to case.
 */
#include "desktop/fltk/FileFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilterTest, DescriptionsAndPatternListsAlternate) {
  // The literal "\x9A" "e" is split so the 'e' is not read as another hex digit. The space after
  // ';' is trimmed, as the expected "*.jpg" shows.
  auto entries = ParseFileFilter("Hra|*.exe|Obr\xE1zky|*.bmp; *.jpg|V\x9A" "e|*.*");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Description, "Hra");
  EXPECT_EQ(entries[0].Patterns, (std::vector<std::string>{"*.exe"}));
  EXPECT_EQ(entries[1].Description, "Obr\xE1zky");
  EXPECT_EQ(entries[1].Patterns, (std::vector<std::string>{"*.bmp", "*.jpg"}));
  EXPECT_EQ(entries[2].Patterns, (std::vector<std::string>{"*.*"}));
}

TEST(FileFilterTest, MalformedFiltersShowEveryFile) {
  EXPECT_TRUE(ParseFileFilter("").empty());
  EXPECT_TRUE(ParseFileFilter("*.exe").empty());
  // "Other" has no pattern list after it and is dropped, leaving one entry.
  auto dangling = ParseFileFilter("Hra|*.exe|Other");
  ASSERT_EQ(dangling.size(), 1u);
  auto noPattern = ParseFileFilter("Hra|");
  ASSERT_EQ(noPattern.size(), 1u);
  EXPECT_TRUE(FileFilterMatches(noPattern[0], "anything.txt"));
}

TEST(FileFilterTest, PatternsMatchWithoutRegardToCase) {
  auto entry = ParseFileFilter("Hra|*.exe;setup.*")[0];
  EXPECT_TRUE(FileFilterMatches(entry, "BGMain.EXE"));
  EXPECT_TRUE(FileFilterMatches(entry, "Setup.ini"));
  EXPECT_FALSE(FileFilterMatches(entry, "readme.txt"));
  // "exe" has no dot, so "*.exe" does not match it.
  EXPECT_FALSE(FileFilterMatches(entry, "exe"));
  auto all = ParseFileFilter("All|*.*")[0];
  // "*.*" also matches a name without any dot.
  EXPECT_TRUE(FileFilterMatches(all, "Makefile"));
}

}  // namespace
