#include "tlk/PatchedText.h"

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
  TPair pair{std::string(), replacement, std::string()};
  ToUpper(search, pair.upperSearch);
  ToUpper(replacement, pair.upperReplacement);
  pairs_.push_back(std::move(pair));
}

void TReplacementList::ToUpper(std::string_view text, std::string& upper) const {
  size_t at = upper.size();
  upper.resize(at + text.size());
  for (size_t i = 0; i < text.size(); ++i) upper[at + i] = upper_[static_cast<unsigned char>(text[i])];
}

void TReplacementList::Apply(std::string& text) {
  if (pairs_.empty()) return;
  // Upper case maps byte to byte, so positions in the upper-case copy are
  // positions in the text. The copy is made once and kept up to date.
  upperText_.clear();
  ToUpper(text, upperText_);
  for (const TPair& pair : pairs_) {
    const std::string& search = pair.upperSearch;
    if (search.empty()) continue;
    size_t hit = upperText_.find(search);
    if (hit == std::string::npos) continue;
    result_.clear();
    upperResult_.clear();
    size_t pos = 0;
    do {
      result_.append(text, pos, hit - pos);
      upperResult_.append(upperText_, pos, hit - pos);
      result_ += pair.replacement;
      upperResult_ += pair.upperReplacement;
      pos = hit + search.size();
      hit = upperText_.find(search, pos);
    } while (hit != std::string::npos);
    result_.append(text, pos, std::string::npos);
    upperResult_.append(upperText_, pos, std::string::npos);
    text.swap(result_);
    upperText_.swap(upperResult_);
  }
}
