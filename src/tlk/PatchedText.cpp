#include "tlk/PatchedText.h"

#include "engine/Text.h"

void ConvertLineBreaks(std::string& text, TLineBreakMode mode) {
  if (text.find_first_of("\r\n") == std::string::npos) return;
  const char* lineBreak = mode == TLineBreakMode::CrLf ? "\r\n"
                          : mode == TLineBreakMode::Cr ? "\r"
                          : mode == TLineBreakMode::Lf ? "\n"
                                                       : " ";
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += lineBreak;
    } else if (c == '\n') {
      out += lineBreak;  // so LF CR makes two breaks
    } else {
      out += c;
    }
  }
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
  TPair pair{search, replacement};
  ToUpper(search, pair.upperSearch);
  pairs_.push_back(std::move(pair));
}

void TReplacementList::ToUpper(const std::string& text, std::string& upper) const {
  upper.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) upper[i] = upper_[static_cast<unsigned char>(text[i])];
}

void TReplacementList::Apply(std::string& text) {
  bool upperIsCurrent = false;
  for (const TPair& pair : pairs_) {
    const std::string& search = pair.upperSearch;
    if (search.empty() || search.size() > text.size()) continue;
    // Upper case maps byte to byte, so positions in the copy are positions in the text.
    if (!upperIsCurrent) ToUpper(text, upperText_);
    upperIsCurrent = true;
    size_t hit = upperText_.find(search);
    if (hit == std::string::npos) continue;
    result_.clear();
    size_t pos = 0;
    do {
      result_.append(text, pos, hit - pos);
      result_ += pair.replacement;
      pos = hit + search.size();
      hit = upperText_.find(search, pos);
    } while (hit != std::string::npos);
    result_.append(text, pos, std::string::npos);
    text.swap(result_);
    upperIsCurrent = false;
  }
}
