#pragma once
// The string list's loading and look-up rules, shared by the script, the patch
// files and the variable store.

#include <string>
#include <string_view>
#include <vector>

using TStringList = std::vector<std::string>;

// The one line splitter: lines end at CR LF, a lone CR or a lone LF. Its
// users differ in two rules, given here.
struct TLineRules {
  // A NUL byte ends the text (scripts and patch files, as the string list
  // reads them); otherwise it stays in its line (the registry store refuses it).
  bool nulEndsText = true;
  // Every line end opens a line, so "a\n" is two lines and "" one (texts on
  // screen, where a final line end shows as an empty line); otherwise a line
  // end at the very end adds no line and "" has none (files).
  bool lineEndOpensLine = false;
};
std::vector<std::string_view> SplitLineViews(std::string_view text, TLineRules rules = {});

// The lines of a script or patch file: SplitLineViews with the file rules.
TStringList SplitLines(std::string_view data);

// First entry equal to the text without regard to letter case (code-page rules); -1 if none.
int IndexOfText(const TStringList& list, std::string_view text);
