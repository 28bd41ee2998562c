#pragma once
// How label and dialog texts break into lines on screen: CR LF, a lone CR or
// a lone LF ends a line; tabs stop every eight characters; word wrap breaks at
// blanks. A word wider than the line keeps a line of its own (labels), or is
// broken between characters where it must be (message boxes). Texts are
// Windows-1250; the measure callback gives a text's width in pixels.

#include <functional>
#include <string>
#include <vector>

using TMeasureText = std::function<int(const std::string&)>;

std::vector<std::string> SplitTextLines(const std::string& text);
std::string ExpandTabs(const std::string& line);
// One hard line broken into lines no wider than maxWidth where blanks allow.
enum class TLongWords { Keep, Break };
std::vector<std::string> WrapTextLine(const std::string& line, int maxWidth, const TMeasureText& measure,
                                      TLongWords longWords = TLongWords::Keep);
// The lines a text shows as: split, tabs expanded and, when wrapWidth > 0, wrapped.
std::vector<std::string> LayoutTextLines(const std::string& text, int wrapWidth, const TMeasureText& measure,
                                         TLongWords longWords = TLongWords::Keep);
