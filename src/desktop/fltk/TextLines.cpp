/*
 * Breaks a text into the lines it shows: it is split at line ends, tabs are expanded, and lines
 * are optionally word-wrapped against a caller-supplied width measure. LayoutTextLines runs these
 * steps in that order for each hard line.
 */
#include "desktop/fltk/TextLines.h"

#include "base/StringList.h"

std::vector<std::string> SplitTextLines(const std::string& text) {
  // NUL bytes stay in the text, and a text ending in a line break gets an empty last line; the
  // views point into text, so they are copied to strings.
  std::vector<std::string_view> views = SplitLineViews(text, {.nulEndsText = false, .lineEndOpensLine = true});
  return std::vector<std::string>(views.begin(), views.end());
}

std::string ExpandTabs(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '\t') {
      // The column is the output length and the loop runs at least once, so a tab already on a
      // stop still moves a full eight: after "12345678" it adds eight blanks.
      do out += ' ';
      while (out.size() % 8 != 0);
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// The longest start of a word that fits, at least one character.
size_t FittingPrefix(const std::string& word, int maxWidth, const TMeasureText& measure) {
  // Starting at one character guarantees progress even when a single character is wider than the
  // line.
  size_t fits = 1;
  while (fits < word.size() && measure(word.substr(0, fits + 1)) <= maxWidth) ++fits;
  return fits;
}

}  // namespace

std::vector<std::string> WrapTextLine(const std::string& line, int maxWidth, const TMeasureText& measure,
                                      TLongWords longWords) {
  std::vector<std::string> lines;
  std::string current;  // words placed on the line so far, without the blanks after them
  std::string pendingBlanks;
  size_t i = 0;
  while (i < line.size()) {
    size_t wordEnd = line.find(' ', i);
    if (wordEnd == std::string::npos) wordEnd = line.size();
    std::string word = line.substr(i, wordEnd - i);
    size_t blanksEnd = line.find_first_not_of(' ', wordEnd);
    if (blanksEnd == std::string::npos) blanksEnd = line.size();
    std::string blanks = line.substr(wordEnd, blanksEnd - wordEnd);
    i = blanksEnd;

    std::string candidate = current + pendingBlanks + word;
    // An empty line takes the word whatever its width, so leading blanks stay with the first word
    // instead of producing an empty line.
    if (!current.empty() && measure(candidate) > maxWidth) {
      // The blanks at the break vanish; the word opens the next line.
      lines.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
    if (longWords == TLongWords::Break) {
      // At width 40 with 10-pixel characters, "abcdefghij" yields "abcd" and "efgh" and keeps "ij"
      // for later words; a single character ends the loop.
      while (current.size() > 1 && measure(current) > maxWidth) {
        size_t fits = FittingPrefix(current, maxWidth, measure);
        lines.push_back(current.substr(0, fits));
        current.erase(0, fits);
      }
    }
    pendingBlanks = blanks;
  }
  // Blanks after the last word are dropped, and an empty input still yields one empty line.
  lines.push_back(current);
  return lines;
}

std::vector<std::string> LayoutTextLines(const std::string& text, int wrapWidth, const TMeasureText& measure,
                                         TLongWords longWords) {
  std::vector<std::string> shown;
  for (const std::string& hard : SplitTextLines(text)) {
    std::string line = ExpandTabs(hard);
    if (wrapWidth <= 0) {
      shown.push_back(line);
      continue;
    }
    for (std::string& soft : WrapTextLine(line, wrapWidth, measure, longWords)) shown.push_back(std::move(soft));
  }
  return shown;
}
