#pragma once
// The string list's loading and look-up rules, shared by the script, the patch
// files and the variable store.

#include <string>
#include <string_view>
#include <vector>

using TStringList = std::vector<std::string>;

// Splits at CR LF, a lone CR or a lone LF; a last line without a line end is a
// line, a line end at the very end adds no empty line, and a NUL byte ends the text.
TStringList SplitLines(std::string_view data);

// First entry equal to the text without regard to letter case (code-page rules); -1 if none.
int IndexOfText(const TStringList& list, std::string_view text);
