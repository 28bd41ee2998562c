/*
 * Cuts text into line views over the caller's bytes, copies them into a string list, and finds an
 * entry by case-insensitive Windows-1250 comparison.
 */
#include "base/StringList.h"

#include "base/ScriptError.h"
#include "base/Text.h"

std::vector<std::string_view> SplitLineViews(std::string_view text, TLineRules rules) {
  if (rules.nulEndsText) text = text.substr(0, text.find('\0'));
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      // The tail after the last line end is added only if it is non-empty, or always under
      // lineEndOpensLine. That is why "a\n" gives a second, empty line only then.
      if (start < text.size() || rules.lineEndOpensLine) lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one line end. A CR at the very end, or followed by anything else, ends a
    // line by itself.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
}

TStringList SplitLines(std::string_view data) {
  std::vector<std::string_view> views = SplitLineViews(data);
  return TStringList(views.begin(), views.end());
}

int IndexOfText(const TStringList& list, std::string_view text) {
  for (size_t i = 0; i < list.size(); ++i)
    if (text::SameTextCp1250(list[i], text)) return static_cast<int>(i);
  return -1;
}
