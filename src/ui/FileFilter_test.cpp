#include "ui/FileFilter.h"

#include <gtest/gtest.h>

namespace {

// The entries as "Description[pattern,pattern] ...".
std::string Describe(const std::vector<TFileFilterEntry>& entries) {
  std::string s;
  for (const TFileFilterEntry& e : entries) {
    if (!s.empty()) s += ' ';
    s += e.Description + "[";
    for (size_t i = 0; i < e.Patterns.size(); ++i) s += (i ? "," : "") + e.Patterns[i];
    s += "]";
  }
  return s;
}

TEST(FileFilterTest, DescriptionsAndPatternListsAlternate) {
  const struct {
    std::string filter, entries;
  } cases[] = {
      {"Hra|*.exe|Obr\xE1zky|*.bmp; *.jpg|V\x9A" "e|*.*", "Hra[*.exe] Obr\xE1zky[*.bmp,*.jpg] V\x9A" "e[*.*]"},
      {"Hra (*.exe)|*.exe", "Hra (*.exe)[*.exe]"},
      {"Pictures| *.bmp ;;*.jpg; ", "Pictures[*.bmp,*.jpg]"},  // blanks and empty patterns go
      {" Blanks kept |*.x", " Blanks kept [*.x]"},               // the description is shown as written
      // A description without a pattern list, or with an empty one, is dropped.
      {"Hra|*.exe|Other", "Hra[*.exe]"},
      {"Empty||Games|*.exe", "Games[*.exe]"},
      {"Blank| ; |Games|*.exe", "Games[*.exe]"},
      // Nothing usable: no entries, so every file shows.
      {"", ""},
      {"*.exe", ""},
      {"Hra|", ""},
      {"|", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(ParseFileFilter(c.filter)), c.entries) << c.filter;
}

TEST(FileFilterTest, PatternsMatchWithoutRegardToCase) {
  const TFileFilterEntry entry = ParseFileFilter("Hra|*.exe;setup.*")[0];
  const TFileFilterEntry all = ParseFileFilter("All|*.*")[0];
  const TFileFilterEntry everyFile{"V\x9A" "echny soubory", {}};
  const struct {
    const TFileFilterEntry& entry;
    std::string name;
    bool shown;
  } cases[] = {
      {entry, "BGMain.EXE", true}, {entry, "Setup.ini", true}, {entry, "readme.txt", false},
      {entry, "exe", false},       {all, "Makefile", true},    {everyFile, "anything.txt", true},
  };
  for (const auto& c : cases) EXPECT_EQ(FileFilterMatches(c.entry, c.name), c.shown) << c.name;
}

}  // namespace
