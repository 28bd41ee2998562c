#include "tlk/PatchedText.h"

#include <bit>
#include <cstring>

#include "base/ByteSearch.h"
#include "base/Sse2.h"
#include "base/Text.h"
#include "tlk/LineBreaks.h"

namespace {

std::string_view BreakOf(TLineBreakMode mode) {
  switch (mode) {
    case TLineBreakMode::CrLf:
      return "\r\n";
    case TLineBreakMode::Cr:
      return "\r";
    case TLineBreakMode::Lf:
      return "\n";
    case TLineBreakMode::Space:
      break;
  }
  return " ";
}

}  // namespace

void AppendWithLineBreaks(std::string& out, std::string_view text, TLineBreakMode mode) {
  // Texts that already use LF alone, as patch texts do, go in one piece for LF.
  if (mode == TLineBreakMode::Lf && text::FindByte(text, '\r') == std::string_view::npos) {
    out.append(text);
    return;
  }
  const std::string_view lineBreak = BreakOf(mode);
  TLineBreakFinder breaks(text);
  size_t pos = 0;
  for (size_t next = breaks.Next(0); next != std::string_view::npos; next = breaks.Next(pos)) {
    out.append(text.substr(pos, next - pos));
    out.append(lineBreak);
    // CR LF is one break; a lone CR or a lone LF (so also LF CR) each another.
    pos = next + (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1);
  }
  out.append(text.substr(pos));
}

void AppendLfText(std::string& out, std::string_view text, TLineBreakMode mode) {
  if (mode == TLineBreakMode::Lf) {
    out.append(text);
    return;
  }
  const std::string_view lineBreak = BreakOf(mode);
  for (size_t lf = text::FindByte(text, '\n'); lf != std::string_view::npos; lf = text::FindByte(text, '\n')) {
    out.append(text.substr(0, lf));
    out.append(lineBreak);
    text.remove_prefix(lf + 1);
  }
  out.append(text);
}

void ConvertLineBreaks(std::string& text, TLineBreakMode mode) {
  if (TLineBreakFinder(text).Next(0) == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  AppendWithLineBreaks(out, text, mode);
  text.swap(out);
}

uint16_t EntryFlagsOf(std::string_view text, bool markTokens) {
  size_t b = 0, e = text.size();
  while (b < e && text::IsBlankOrControl(text[b])) ++b;
  while (e > b && text::IsBlankOrControl(text[e - 1])) --e;
  std::string_view core = text.substr(b, e - b);
  if (markTokens && text::FindByte(core, '<') != std::string_view::npos) return 7;
  if (core.empty() || (core.size() == 9 && text::UpperAscii(core) == "<NO TEXT>")) return 2;
  return 3;
}

TReplacementList::TReplacementList() {
  for (int c = 0; c < 256; ++c) upper_[static_cast<size_t>(c)] = text::UpperCp1250Char(static_cast<char>(c));
}

void TReplacementList::Add(const std::string& search, const std::string& replacement) {
  TPair pair{std::string(search.size(), '\0'), replacement, std::string(), std::string()};
  for (size_t i = 0; i < search.size(); ++i) pair.upperSearch[i] = upper_[static_cast<unsigned char>(search[i])];
  if (!search.empty())
    for (int c = 0; c < 256; ++c) {
      if (upper_[static_cast<size_t>(c)] == pair.upperSearch.front()) pair.firstLetters += static_cast<char>(c);
      if (upper_[static_cast<size_t>(c)] == pair.upperSearch.back()) pair.lastLetters += static_cast<char>(c);
    }
  pairs_.push_back(std::move(pair));
}

// Finds one pair's search text in one text, left to right, without regard to
// letter case and without an upper-case copy of the text. Candidates are the
// places where the search text's first and last letters both stand, in any
// case; sixteen places are tested at once where the processor can. Only
// candidates are compared in full.
class TReplacementList::TFinder {
 public:
  TFinder(const std::array<char, 256>& upper, const TPair& pair, std::string_view text)
      : upper_(upper), search_(pair.upperSearch), text_(text) {
#ifdef TEXT_SCAN_SSE2
    // The code page gives a letter two cases at most; more would be found one place at a time.
    wide_ = pair.firstLetters.size() <= 2 && pair.lastLetters.size() <= 2;
    if (wide_) {
      first_[0] = _mm_set1_epi8(pair.firstLetters.front());
      first_[1] = _mm_set1_epi8(pair.firstLetters.back());
      last_[0] = _mm_set1_epi8(pair.lastLetters.front());
      last_[1] = _mm_set1_epi8(pair.lastLetters.back());
    }
#endif
  }

  // The first match starting at or after from (npos when none).
  size_t Next(size_t from) const {
    if (text_.size() < search_.size()) return std::string_view::npos;
    const size_t lastStart = text_.size() - search_.size();
    for (; from <= lastStart; ++from) {
      from = NextCandidate(from, lastStart);
      if (from == std::string_view::npos || RestMatches(from)) return from;
    }
    return std::string_view::npos;
  }

 private:
  size_t NextCandidate(size_t from, size_t lastStart) const {
#ifdef TEXT_SCAN_SSE2
    if (wide_ && lastStart >= kBlock - 1) {
      for (; from + kBlock <= lastStart + 1; from += kBlock)
        if (unsigned hits = BlockCandidates(from)) return from + static_cast<size_t>(std::countr_zero(hits));
      if (from > lastStart) return std::string_view::npos;
      // The rest, as the block that ends at the last start, without the places before from.
      size_t block = lastStart + 1 - kBlock;
      unsigned hits = BlockCandidates(block) >> (from - block);
      return hits ? from + static_cast<size_t>(std::countr_zero(hits)) : std::string_view::npos;
    }
#endif
    const char first = search_.front(), last = search_.back();
    for (; from <= lastStart; ++from)
      if (Upper(text_[from]) == first && Upper(text_[from + search_.size() - 1]) == last) return from;
    return std::string_view::npos;
  }

#ifdef TEXT_SCAN_SSE2
  static constexpr size_t kBlock = 16;

  // Bit i: start + i is a candidate. Reads up to start + 15 + the search size.
  unsigned BlockCandidates(size_t start) const {
    const char* p = text_.data() + start;
    __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + search_.size() - 1));
    __m128i firstHit = _mm_or_si128(_mm_cmpeq_epi8(heads, first_[0]), _mm_cmpeq_epi8(heads, first_[1]));
    __m128i lastHit = _mm_or_si128(_mm_cmpeq_epi8(tails, last_[0]), _mm_cmpeq_epi8(tails, last_[1]));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstHit, lastHit)));
  }

  bool wide_ = false;
  __m128i first_[2] = {};
  __m128i last_[2] = {};
#endif

  char Upper(char c) const { return upper_[static_cast<unsigned char>(c)]; }

  bool RestMatches(size_t at) const {
    for (size_t i = 1; i + 1 < search_.size(); ++i)
      if (Upper(text_[at + i]) != search_[i]) return false;
    return true;
  }

  const std::array<char, 256>& upper_;
  const std::string& search_;
  std::string_view text_;
};

void TReplacementList::Apply(std::string& text) {
  for (const TPair& pair : pairs_) {
    if (pair.upperSearch.empty()) continue;
    TFinder finder(upper_, pair, text);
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
