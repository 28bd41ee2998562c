#include "tlk/PatchedText.h"

#include <algorithm>
#include <cstring>

#include "engine/Text.h"
#include "tlk/LineBreaks.h"

void ConvertLineBreaks(std::string& text, TLineBreakMode mode) {
  TLineBreakFinder breaks(text);
  size_t next = breaks.Next(0);
  // Texts that already use LF alone, as patch texts do, need no copy for LF.
  if (next == std::string::npos || (mode == TLineBreakMode::Lf && text.find('\r', next) == std::string::npos)) return;
  const std::string_view lineBreak = mode == TLineBreakMode::CrLf ? "\r\n"
                                     : mode == TLineBreakMode::Cr ? "\r"
                                     : mode == TLineBreakMode::Lf ? "\n"
                                                                  : " ";
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  size_t pos = 0;
  while (next != std::string::npos) {
    out.append(text, pos, next - pos);
    out += lineBreak;
    // CR LF is one break; a lone CR or a lone LF (so also LF CR) each another.
    pos = next + (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1);
    next = breaks.Next(pos);
  }
  out.append(text, pos, std::string::npos);
  text.swap(out);
}

uint16_t EntryFlagsOf(std::string_view text, bool markTokens) {
  size_t b = 0, e = text.size();
  while (b < e && text::IsBlankOrControl(text[b])) ++b;
  while (e > b && text::IsBlankOrControl(text[e - 1])) --e;
  std::string_view core = text.substr(b, e - b);
  if (markTokens && core.find('<') != std::string_view::npos) return 7;
  if (core.empty() || (core.size() == 9 && text::UpperAscii(core) == "<NO TEXT>")) return 2;
  return 3;
}

TReplacementList::TReplacementList() {
  for (int c = 0; c < 256; ++c) upper_[static_cast<size_t>(c)] = text::UpperAnsiChar(static_cast<char>(c));
}

void TReplacementList::Add(const std::string& search, const std::string& replacement) {
  TPair pair{std::string(search.size(), '\0'), replacement, std::string()};
  for (size_t i = 0; i < search.size(); ++i) pair.upperSearch[i] = upper_[static_cast<unsigned char>(search[i])];
  if (!search.empty())
    for (int c = 0; c < 256; ++c)
      if (upper_[static_cast<size_t>(c)] == pair.upperSearch[0]) pair.firstLetters += static_cast<char>(c);
  pairs_.push_back(std::move(pair));
}

// Finds one pair's search text in one text, left to right, without regard to
// letter case and without an upper-case copy of the text: candidates are the
// places of the search text's first letter in any case (found with memchr,
// each letter's next place remembered), then the rest is compared.
class TReplacementList::TFinder {
 public:
  TFinder(const std::array<char, 256>& upper, const TPair& pair, std::string_view text, std::vector<size_t>& next)
      : upper_(upper), search_(pair.upperSearch), letters_(pair.firstLetters), text_(text), next_(next) {
    next_.assign(letters_.size(), kNotSearched);
  }

  // The first match starting at or after from (npos when none); from never decreases.
  size_t Next(size_t from) {
    if (text_.size() < search_.size()) return std::string_view::npos;
    size_t lastStart = text_.size() - search_.size();
    while (from <= lastStart) {
      size_t candidate = std::string_view::npos;
      for (size_t k = 0; k < letters_.size(); ++k) {
        if (next_[k] == kNotSearched || next_[k] < from) next_[k] = Find(letters_[k], from, lastStart);
        candidate = std::min(candidate, next_[k]);
      }
      if (candidate == std::string_view::npos) return candidate;
      if (RestMatches(candidate)) return candidate;
      from = candidate + 1;
    }
    return std::string_view::npos;
  }

 private:
  static constexpr size_t kNotSearched = std::string_view::npos - 1;

  size_t Find(char c, size_t from, size_t lastStart) const {
    const void* hit = std::memchr(text_.data() + from, c, lastStart + 1 - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text_.data()) : std::string_view::npos;
  }

  bool RestMatches(size_t at) const {
    for (size_t i = 1; i < search_.size(); ++i)
      if (upper_[static_cast<unsigned char>(text_[at + i])] != search_[i]) return false;
    return true;
  }

  const std::array<char, 256>& upper_;
  const std::string& search_;
  const std::string& letters_;
  std::string_view text_;
  std::vector<size_t>& next_;  // where each first letter occurs next
};

void TReplacementList::Apply(std::string& text) {
  for (const TPair& pair : pairs_) {
    if (pair.upperSearch.empty()) continue;
    TFinder finder(upper_, pair, text, nextLetters_);
    size_t hit = finder.Next(0);
    if (hit == std::string::npos) continue;
    result_.clear();
    size_t pos = 0;
    do {
      result_.append(text, pos, hit - pos);
      result_ += pair.replacement;
      pos = hit + pair.upperSearch.size();
      hit = finder.Next(pos);
    } while (hit != std::string::npos);
    result_.append(text, pos, std::string::npos);
    text.swap(result_);
  }
}
