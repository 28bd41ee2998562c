#include "tlk/PatchedText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"

namespace {

// The replacement rule as plainly as it can be written: from left to right,
// a place where the search text stands (letters in any case) takes the
// replacement and the search goes on after it.
std::string ReplacedPlainly(const std::string& text, const std::string& search, const std::string& replacement) {
  if (search.empty()) return text;
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (i + search.size() <= text.size() && text::SameTextCp1250(text.substr(i, search.size()), search)) {
      out += replacement;
      i += search.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Texts of every length around the sizes the search handles in blocks, with
// the search texts' letters in both cases at every place, so that matches
// fall at the start, inside, across and at the very end of every block.
TEST(PatchedTextTest, ReplacementsMatchThePlainRuleOnTextsOfEveryLength) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"gold", "silver"},     {"<CHARNAME>", "<PLAYER1>"}, {"\xE8" "as", "doba"},  // čas
      {"a", "aa"},            {"ab", ""},                   {"x", "x"},
      {"\xC8" "\xE8", "-"},  // Čč
  };
  const std::string alphabet = "goldGOLDaAbBxX<CHARNAME>charname \xE8\xC8" "asAS\n";
  std::mt19937 random(7);
  for (const auto& [search, replacement] : pairs) {
    TReplacementList list;
    list.Add(search, replacement);
    for (size_t length = 0; length < 80; ++length) {
      for (int round = 0; round < 20; ++round) {
        std::string text;
        for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        if (round % 4 == 0 && length >= search.size()) text.replace(length - search.size(), search.size(), search);
        std::string expected = ReplacedPlainly(text, search, replacement);
        std::string actual = text;
        list.Apply(actual);
        ASSERT_EQ(actual, expected) << "search '" << search << "' in '" << text << "'";
      }
    }
  }
}

// Several pairs: each works on what the pairs before it made, so a pair may
// match only text that an earlier pair put in. Lists of random pairs, some
// with letters of three forms or a zero byte, on random texts.
TEST(PatchedTextTest, EachPairReplacesInTheResultOfThePairsBeforeIt) {
  TReplacementList chain;
  chain.Add("gold", "<CHARNAME>");
  chain.Add("<charname>", "Imoen");
  chain.Add("IMOEN", "");
  std::string text = "Gold, gold and <CHARNAME>: golden";
  chain.Apply(text);
  EXPECT_EQ(text, ",  and : en");

  const std::vector<std::string> words = {"gold", "<CHARNAME>", "\xE8" "as", "a", "ab", "x", "",
                                          std::string("a\0b", 3), "\xC8" "\xE8", "silver", "<"};
  const std::string alphabet = "goldGOLDaAbBxX<CHARNAME>charname \xE8\xC8" "asAS\n";
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    TReplacementList list;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t n = random() % 5 + 1; n > 0; --n) {
      pairs.emplace_back(words[random() % words.size()], words[random() % words.size()]);
      list.Add(pairs.back().first, pairs.back().second);
    }
    std::string original;
    for (size_t length = random() % 70; length > 0; --length) original += alphabet[random() % alphabet.size()];
    if (round % 3 == 0) original.push_back('\0');
    std::string expected = original;
    for (const auto& [search, replacement] : pairs) expected = ReplacedPlainly(expected, search, replacement);
    std::string actual = original;
    list.Apply(actual);
    ASSERT_EQ(actual, expected) << "round " << round << " text '" << original << "'";
  }
}

TEST(PatchedTextTest, AppendWithLineBreaksConvertsOnlyWhatIsAppended) {
  const struct {
    TLineBreakMode mode;
    std::string expected;
  } cases[] = {
      {TLineBreakMode::CrLf, "7: a\r\nb\r\n\r\nc\r\n"},
      {TLineBreakMode::Cr, "7: a\rb\r\rc\r"},
      {TLineBreakMode::Lf, "7: a\nb\n\nc\n"},
      {TLineBreakMode::Space, "7: a b  c "},
  };
  for (const auto& c : cases) {
    std::string out = "7: ";
    AppendWithLineBreaks(out, "a\r\nb\n\rc\r", c.mode);
    EXPECT_EQ(out, c.expected) << static_cast<int>(c.mode);
    // Patch texts hold LF alone: the same result from the same breaks.
    std::string lf = "7: ";
    AppendLfText(lf, "a\nb\n\nc\n", c.mode);
    EXPECT_EQ(lf, c.expected) << static_cast<int>(c.mode);
  }
  std::string plain = "x";
  AppendWithLineBreaks(plain, "no breaks", TLineBreakMode::CrLf);
  EXPECT_EQ(plain, "xno breaks");
}

}  // namespace
