#pragma once
// Finding line ends (CR or LF, whichever comes first) through a text, fast:
// the next CR and the next LF are each found and remembered, so a whole text
// is searched once for each.

#include <string_view>

#include "base/ByteSearch.h"

class TLineBreakFinder {
 public:
  explicit TLineBreakFinder(std::string_view text) : text_(text) {}

  // Position of the first CR or LF at or after from (npos when none).
  // Calls must come with from never decreasing.
  size_t Next(size_t from) {
    if (nextCr_ == kNotSearched || nextCr_ < from) nextCr_ = Find('\r', from);
    if (nextLf_ == kNotSearched || nextLf_ < from) nextLf_ = Find('\n', from);
    return nextCr_ < nextLf_ ? nextCr_ : nextLf_;
  }

 private:
  static constexpr size_t kNotSearched = std::string_view::npos - 1;

  size_t Find(char c, size_t from) const { return text::FindByte(text_, c, from); }

  std::string_view text_;
  // kNotSearched until the first search.
  size_t nextCr_ = kNotSearched;
  size_t nextLf_ = kNotSearched;
};
