/*
 * Tests ParseConsoleOptions with tables of command lines, where each case gives the expected error
 * or flags. SCOPED_TRACE prints the words of a failing case. The last test checks that answers and
 * clicks keep their order and are converted to the engine's code page. It also checks how "--" and
 * a value that looks like an option are read.
 */
#include "desktop/console/ConsoleOptions.h"

#include <gtest/gtest.h>

namespace {

// The words are taken by value, so inserting the program name does not touch the caller's list;
// parsing skips args[0].
std::vector<std::string> Line(std::vector<std::string> words) {
  words.insert(words.begin(), "setup-console");
  return words;
}

// "--json --click" fails at the click because --json takes no value. "--answer=x --check -" has no
// error because "-" is positional. Option names are case-sensitive, so "--JSON" is unknown.
TEST(ConsoleOptionsTest, EveryMistakeIsNamed) {
  const struct {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"--undo"}, "--undo needs a journal"},
      {{"--answer"}, "--answer needs a value"},
      {{"--click"}, "--click needs a value"},
      {{"--json", "--click"}, "--click needs a value"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"--JSON"}, "unknown option --JSON"},
      {{"--answer=x", "--check", "-"}, ""},
      {{"--force"}, "--force goes with --undo"},
      {{"--force", "--check", "dir"}, "--force goes with --undo"},
      // Reading stops at the first mistake: a later one is not the one named.
      {{"--bogus", "--force"}, "unknown option --bogus"},
      {{"--undo", "j.log", "--force"}, ""},
      {{"--trust"}, "--trust goes with --undo"},
      {{"--undo", "j.log", "--trust", "--force"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    // Only the error is compared here; the flags are checked in the next test.
    EXPECT_EQ(ParseConsoleOptions(Line(c.words)).error, c.error);
  }
}

// "--bogus --help" stops at the unknown option, so help stays false, while "-h --bogus" stops at
// -h before the mistake is seen.
TEST(ConsoleOptionsTest, HelpAndVersionWinOverWhatFollowsButNotOverAnEarlierMistake) {
  const struct {
    std::vector<std::string> words;
    bool help, version;
    std::string error;
  } cases[] = {
      {{"--help"}, true, false, ""},
      {{"-h", "--bogus"}, true, false, ""},
      {{"--force", "--help"}, true, false, ""},
      {{"--version", "--undo"}, false, true, ""},
      {{"--bogus", "--help"}, false, false, "unknown option --bogus"},
      {{"--click", "--help"}, false, false, ""},  // --help is the click's value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    TConsoleOptions options = ParseConsoleOptions(Line(c.words));
    EXPECT_EQ(options.help, c.help);
    EXPECT_EQ(options.version, c.version);
    EXPECT_EQ(options.error, c.error);
  }
}

TEST(ConsoleOptionsTest, ValuesArriveInOrderAndInTheEnginesCodePage) {
  // The non-ASCII words are UTF-8 bytes, and the expectations hold the bytes Utf8ToCp1250 gives
  // for them. "--check" after "--dir" is still read as an option because "--" covers a single
  // word.
  TConsoleOptions options = ParseConsoleOptions(Line({"--json", "--answer", "ok:JM\xC3\x89NO=\xC4\x8D", "--click=Install",
                                                       "--answer=", "--trace", "--click", "Quit", "--", "--dir",
                                                       "\xC5\xBE" "dir", "--check"}));
  EXPECT_EQ(options.error, "");
  EXPECT_TRUE(options.json);
  EXPECT_TRUE(options.trace);
  EXPECT_TRUE(options.check);
  EXPECT_FALSE(options.undo.force);
  // undoJournal is an optional, so false means no journal was given.
  EXPECT_FALSE(options.undoJournal);
  EXPECT_EQ(std::vector<std::string>(options.answers.begin(), options.answers.end()),
            (std::vector<std::string>{"ok:JM\xC9NO=\xE8", ""}));
  EXPECT_EQ(options.clicks, (std::vector<std::string>{"Install", "Quit"}));
  // "--" makes the next word a folder even when it looks like an option.
  EXPECT_EQ(options.positional, (std::vector<std::string>{"--dir", "\x9E" "dir"}));

  // --undo takes the first "--force" as its journal, and only the second one sets force, so there
  // is no "goes with --undo" error.
  TConsoleOptions undo = ParseConsoleOptions(Line({"--undo", "--force", "--force"}));
  EXPECT_EQ(undo.error, "");
  ASSERT_TRUE(undo.undoJournal);
  EXPECT_EQ(*undo.undoJournal, "--force");
  EXPECT_TRUE(undo.undo.force);
}

}  // namespace
