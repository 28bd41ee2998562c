#pragma once
// Cuts words off a text from the front without copying what remains: the
// cursor only moves forward, so cutting every word of a text costs its
// length once, however many words it holds.

#include <string>
#include <string_view>

class TWordCursor {
 public:
  explicit TWordCursor(std::string_view text) : text_(text) {}

  // The script's word rule: blanks and control characters in front are
  // skipped, the word runs to the first delimiter, and the cursor moves past
  // that delimiter (or to the end when there is none).
  std::string Next(std::string_view delimiters);

  bool AtEnd() const { return position_ >= text_.size(); }
  // What has not been cut yet.
  std::string_view Rest() const { return AtEnd() ? std::string_view() : text_.substr(position_); }
  size_t Position() const { return position_; }

 private:
  std::string_view text_;
  size_t position_ = 0;
};
