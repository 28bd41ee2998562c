#include "engine/WordCursor.h"

#include "base/Text.h"

std::string TWordCursor::Next(std::string_view delimiters) {
  size_t start = position_;
  while (start < text_.size() && text::IsBlankOrControl(text_[start])) ++start;
  // One delimiter, the usual case, is found by a plain search rather than a
  // test of every character against the set.
  size_t cut = start >= text_.size()        ? std::string_view::npos
               : delimiters.size() == 1 ? text_.find(delimiters[0], start)
                                        : text_.find_first_of(delimiters, start);
  if (cut == std::string_view::npos) {
    position_ = text_.size();
    return std::string(text_.substr(start));
  }
  position_ = cut + 1;
  return std::string(text_.substr(start, cut - start));
}
