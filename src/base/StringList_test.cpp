#include "base/StringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The splitter's two rules, on the same texts: files (a NUL ends the text, a
// final line end adds no line) and screen texts (every line end opens a line).
TEST(StringListTest, OneSplitterServesFilesAndScreenTexts) {
  using Lines = std::vector<std::string>;
  const TLineRules screen{.nulEndsText = false, .lineEndOpensLine = true};
  const TLineRules store{.nulEndsText = false};
  const struct {
    std::string text;
    Lines file, onScreen, inStore;
  } cases[] = {
      {"", {}, {""}, {}},
      {"a", {"a"}, {"a"}, {"a"}},
      {"a\n", {"a"}, {"a", ""}, {"a"}},
      {"\r\n", {""}, {"", ""}, {""}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      {"a\n\r\n\rb", {"a", "", "", "b"}, {"a", "", "", "b"}, {"a", "", "", "b"}},
      {"\n\r", {"", ""}, {"", "", ""}, {"", ""}},
      {std::string("a\0b\nc", 5), {"a"}, {std::string("a\0b", 3), "c"}, {std::string("a\0b", 3), "c"}},
      {std::string("\0\n", 2), {}, {std::string(1, '\0'), ""}, {std::string(1, '\0')}},
  };
  auto strings = [](const std::vector<std::string_view>& views) { return Lines(views.begin(), views.end()); };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.file) << c.text;
    EXPECT_EQ(strings(SplitLineViews(c.text)), c.file) << c.text;
    EXPECT_EQ(strings(SplitLineViews(c.text, screen)), c.onScreen) << c.text;
    EXPECT_EQ(strings(SplitLineViews(c.text, store)), c.inStore) << c.text;
  }
}
