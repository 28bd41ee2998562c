#pragma once
// The rules a patched text goes through before it is written: line-break
// conversion, the automatic replacements and the flags it earns.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TLineBreakMode { CrLf = 0, Cr = 1, Lf = 2, Space = 3 };

// Every line break (CR LF, a lone CR, a lone LF) becomes the mode's break.
void ConvertLineBreaks(std::string& text, TLineBreakMode mode);
// The same while appending text to out.
void AppendWithLineBreaks(std::string& out, std::string_view text, TLineBreakMode mode);
// The same for a text whose line breaks are all LF, as patch texts are.
void AppendLfText(std::string& out, std::string_view text, TLineBreakMode mode);

// 2 for a text that is blank or says "<NO TEXT>" (any case, blanks around),
// 3 for any other; 7 instead when token marking is on and it holds a "<".
uint16_t EntryFlagsOf(std::string_view text, bool markTokens);

// Search-and-replace pairs applied in the order they were added. Letters
// match without regard to case by Windows-1250's rules.
class TReplacementList {
 public:
  TReplacementList();

  void Add(const std::string& search, const std::string& replacement);
  size_t Count() const { return pairs_.size(); }
  // Each pair replaces every occurrence from left to right, without overlap
  // and without searching its own replacement again.
  void Apply(std::string& text);

 private:
  struct TPair {
    std::string upperSearch;  // upper-cased once, when added
    std::string replacement;
    // Every byte whose upper case is the search text's first letter, and its last.
    std::string firstLetters;
    std::string lastLetters;
  };
  class TFinder;

  std::array<char, 256> upper_;
  std::vector<TPair> pairs_;
  std::string result_;  // scratch space, kept to save allocations
};
