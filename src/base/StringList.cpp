#include "base/StringList.h"

#include "base/ScriptError.h"
#include "base/Text.h"

TStringList SplitLines(std::string_view data) {
  size_t nul = data.find('\0');
  if (nul != std::string_view::npos) data = data.substr(0, nul);
  TStringList lines;
  size_t start = 0;
  size_t i = 0;
  while (i < data.size()) {
    char c = data[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(data.substr(start, i - start));
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < data.size()) lines.emplace_back(data.substr(start));
  return lines;
}

int IndexOfText(const TStringList& list, std::string_view text) {
  for (size_t i = 0; i < list.size(); ++i)
    if (text::SameTextAnsi(list[i], text)) return static_cast<int>(i);
  return -1;
}
