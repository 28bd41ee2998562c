/*
 * Tests for TPatchLoader, each starting from a store of its own. A patch text is written to a
 * file, loaded with LoadPatch, and read back in store order through Count, NumberAt and TextAt, or
 * through FindText. Table cases cover the line and header rules and the errors. Separate tests
 * cover loads that add up, duplicate numbers, lookups at the edges of the int32 range, and a large
 * store.
 */
#include "tlk/PatchLoader.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/ScriptError.h"
#include "support/TlkTables.h"

namespace {

using Stored = std::vector<std::pair<int32_t, std::string>>;

// Reads entries by index, so the result shows the sorted order: numbers ascending, equal numbers
// in the order they were loaded.
Stored Contents(const TPatchLoader& store) {
  Stored items;
  for (size_t i = 0; i < store.Count(); ++i) items.emplace_back(store.NumberAt(i), store.TextAt(i));
  return items;
}

// Each call loads into a new store, so no case sees another's entries.
Stored LoadFromFile(const std::string& content) {
  TTempFolder folder;
  tlktest::WriteFile("patch.txt", content);
  TPatchLoader store;
  store.LoadPatch("patch.txt");
  return Contents(store);
}

// Gives the ScriptError message, or "(no error)" when the action returns, so a missing throw shows
// up as a wrong message. Exceptions of other types are not caught here.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ScriptError& e) {
    return e.Message();
  }
  return "(no error)";
}

// In the comment case, only the 20 characters after ">" form the number field ("12" and blanks),
// so the word after them is never converted.
TEST(PatchLoaderTest, FileRulesGiveTheseEntries) {
  const struct {
    const char* name;
    std::string file;
    Stored expected;
  } cases[] = {
      {"no header line: entry 0", "Hello\nworld", {{0, "Hello\nworld"}}},
      {"empty file", "", {}},
      {"headers only", ">1\n>2\n", {}},
      {"empty lines only", "\n\n\r\n", {}},
      {"file starting with a header has no entry 0", ">5\nfive", {{5, "five"}}},
      {"two headers in a row: the first gets nothing", ">1\n>2\ntwo", {{2, "two"}}},
      {"empty lines before the text are dropped", ">3\n\n\nthree", {{3, "three"}}},
      {"empty lines after the text stay as LFs", ">3\nthree\n\n\n>4\nfour\n\n", {{3, "three\n\n"}, {4, "four\n"}}},
      {"empty lines inside stay", ">3\na\n\nb", {{3, "a\n\nb"}}},
      {"lines keep their blanks", ">3\n  a  \n\tb ", {{3, "  a  \n\tb "}}},
      {"a line starting with a blank is text", ">3\n >4\nx", {{3, " >4\nx"}}},
      {"CR LF, CR and LF all end lines", ">1\r\na\rb\nc\r\n>2\rd", {{1, "a\nb\nc"}, {2, "d"}}},
      {"CR LF before the first header", "a\r\nb\rc\r\n>1\r\nd", {{0, "a\nb\nc"}, {1, "d"}}},
      {"a NUL ends the text", std::string(">1\nab\0c\n>2\nx", 12), {{1, "ab"}}},
      {"number with blanks around it", ">   42   \nx", {{42, "x"}}},
      {"comment from position 22 on", ">12                  comment\nx", {{12, "x"}}},
      {"hexadecimal and negative numbers", ">$10\nsixteen\n>-3\nminus", {{-3, "minus"}, {16, "sixteen"}}},
      {"sorted by number", ">9\nnine\n>1\none\n>5\nfive", {{1, "one"}, {5, "five"}, {9, "nine"}}},
      {"equal numbers keep file order", ">7\nfirst\n>7\nsecond", {{7, "first"}, {7, "second"}}},
      {"text before the first header, then entries", "zero\n>1\none", {{0, "zero"}, {1, "one"}}},
  };
  // A failing case is reported under its name.
  for (const auto& c : cases) EXPECT_EQ(LoadFromFile(c.file), c.expected) << c.name;
}

// ">2147483648" has ten digits, more than the nine of the quick path, and the general conversion
// rejects it as one past INT32_MAX. The 23-digit header shows that only its first 20 characters
// reach the conversion.
TEST(PatchLoaderTest, BadHeaderNumbersRaiseTheConversionError) {
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {">\nx", "'' is not a valid integer value"},
      {">12 word\nx", "'12 word' is not a valid integer value"},
      {"> 1 2 \nx", "'1 2' is not a valid integer value"},
      {">12345678901234567890123\nx", "'12345678901234567890' is not a valid integer value"},
      {">2147483648\nx", "'2147483648' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    tlktest::WriteFile("patch.txt", c.file);
    TPatchLoader store;
    EXPECT_EQ(ErrorOf([&] { store.LoadPatch("patch.txt"); }), c.message) << c.file;
  }
}

// AddFile sorts even when the load throws, so 3 and 9 come out in order and are found. "lost"
// follows the bad header and is never stored.
TEST(PatchLoaderTest, EntriesBeforeABadHeaderStayAndAreFound) {
  TTempFolder folder;
  tlktest::WriteFile("bad.txt", ">9\nnine\n>3\nthree\n>oops\nlost");
  TPatchLoader store;
  EXPECT_EQ(ErrorOf([&] { store.LoadPatch("bad.txt"); }), "'oops' is not a valid integer value");
  EXPECT_EQ(Contents(store), (Stored{{3, "three"}, {9, "nine"}}));
  EXPECT_EQ(store.FindText(9), "nine");
  EXPECT_EQ(store.FindText(3), "three");
}

// A failed open adds nothing and leaves the earlier entry; an empty name and "." fail the same
// way.
TEST(PatchLoaderTest, MissingFileRaisesOpenErrorAndKeepsTheStore) {
  TTempFolder folder;
  tlktest::WriteFile("a.txt", ">1\none");
  TPatchLoader store;
  store.LoadPatch("a.txt");
  EXPECT_EQ(ErrorOf([&] { store.LoadPatch("missing.txt"); }), "Cannot open file missing.txt");
  EXPECT_EQ(ErrorOf([&] { store.LoadPatch(""); }), "Cannot open file ");
  EXPECT_EQ(ErrorOf([&] { store.LoadPatch("."); }), "Cannot open file .");
  EXPECT_EQ(Contents(store), (Stored{{1, "one"}}));
}

// Five entries: three from base and two from fix. The stable sort keeps fix's 5 after base's 5,
// and Find returns the last of equal numbers.
TEST(PatchLoaderTest, LoadsAccumulateAndTheLastLoadedOfEqualNumbersWins) {
  TTempFolder folder;
  tlktest::WriteFile("base.txt", ">1\nbase one\n>5\nbase five\n>9\nbase nine");
  tlktest::WriteFile("fix.txt", ">5\nfixed five\n>7\nseven");
  TPatchLoader store;
  store.LoadPatch("base.txt");
  store.LoadPatch("fix.txt");
  EXPECT_EQ(store.Count(), 5u);
  EXPECT_EQ(store.FindText(5), "fixed five");
  EXPECT_EQ(store.FindText(1), "base one");
  EXPECT_EQ(store.FindText(7), "seven");
  EXPECT_EQ(store.FindText(9), "base nine");
  // The same file twice: stored twice, either copy has the same text.
  store.LoadPatch("fix.txt");
  EXPECT_EQ(store.Count(), 7u);
  EXPECT_EQ(store.FindText(5), "fixed five");
  for (size_t i = 1; i < store.Count(); ++i) EXPECT_LE(store.NumberAt(i - 1), store.NumberAt(i));
}

// For 3 the upper bound is the end of the store and the entry before it is "f". For 1 the run
// starts at the store's first entry.
TEST(PatchLoaderTest, DuplicatesWithinOneFileAndAtTheEndsOfTheStore) {
  // The last of equal numbers wins wherever the run of equals lies.
  TTempFolder folder;
  tlktest::WriteFile("p.txt", ">1\na\n>1\nb\n>2\nc\n>3\nd\n>3\ne\n>3\nf");
  TPatchLoader store;
  store.LoadPatch("p.txt");
  EXPECT_EQ(store.FindText(1), "b");
  EXPECT_EQ(store.FindText(2), "c");
  EXPECT_EQ(store.FindText(3), "f");
}

// An empty store has its upper bound at begin, so Find gives nullptr and FindText gives "".
// INT32_MIN and INT32_MAX test the search at the ends of the range.
TEST(PatchLoaderTest, FindTextOutsideTheStoredNumbersIsEmpty) {
  TTempFolder folder;
  TPatchLoader empty;
  EXPECT_EQ(empty.FindText(0), "");

  tlktest::WriteFile("one.txt", ">4\nfour");
  TPatchLoader single;
  single.LoadPatch("one.txt");
  EXPECT_EQ(single.FindText(4), "four");
  for (int32_t n : {INT32_MIN, -1, 0, 3, 5, INT32_MAX}) EXPECT_EQ(single.FindText(n), "") << n;

  tlktest::WriteFile("many.txt", ">-5\nm\n>0\nz\n>10\nt\n>20\nw\n>2147483647\nmax");
  TPatchLoader many;
  many.LoadPatch("many.txt");
  for (int32_t n : {INT32_MIN, -6, -4, 1, 9, 11, 19, 21, INT32_MAX - 1}) EXPECT_EQ(many.FindText(n), "") << n;
  EXPECT_EQ(many.FindText(-5), "m");
  EXPECT_EQ(many.FindText(0), "z");
  EXPECT_EQ(many.FindText(20), "w");
  EXPECT_EQ(many.FindText(INT32_MAX), "max");
}

// The file lists 8997 down to 0, so it arrives out of order and goes through the stable sort.
// Numbers of the form n*3+1 are never stored.
TEST(PatchLoaderTest, EveryStoredNumberIsFoundInALargeStore) {
  TTempFolder folder;
  std::string file;
  for (int n = 2999; n >= 0; --n) file += ">" + std::to_string(n * 3) + "\ntext " + std::to_string(n) + "\n";
  tlktest::WriteFile("big.txt", file);
  TPatchLoader store;
  store.LoadPatch("big.txt");
  ASSERT_EQ(store.Count(), 3000u);
  for (int n = 0; n < 3000; ++n) {
    ASSERT_EQ(store.FindText(n * 3), "text " + std::to_string(n));
    ASSERT_EQ(store.FindText(n * 3 + 1), "");
  }
}

}  // namespace
