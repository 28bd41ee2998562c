// Script texts of any content, read the way the section runner reads them:
// section headers are found, lines are cut into words and expanded. Each
// result is checked against the plain rules written out below (a copy of
// the text cut from its front, a search anew from the left after each
// replacement, a walk over every line), so that the faster forms keep the
// same behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/ScriptError.h"
#include "engine/SectionIndex.h"
#include "base/StringList.h"
#include "engine/StringParams.h"
#include "base/Text.h"
#include "engine/WordCursor.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string ModelCutWord(std::string& text, const std::string& delimiters) {
  size_t start = 0;
  while (start < text.size() && text::IsBlankOrControl(text[start])) ++start;
  size_t cut = text.find_first_of(delimiters, start);
  std::string word;
  if (cut == std::string::npos) {
    word = text.substr(start);
    text.clear();
  } else {
    word = text.substr(start, cut - start);
    text.erase(0, cut + 1);
  }
  return word;
}

std::string ModelExpand(const TStringParams& params, const std::string& text) {
  std::string s = text;
  for (;;) {
    size_t p = s.find("${");
    if (p == std::string::npos) return s;
    size_t close = s.find('}', p + 2);
    if (close == std::string::npos) return s;
    s.replace(p, close - p + 1, params.GetParam(s.substr(p + 2, close - p - 2), std::string()));
  }
}

// The expansion, or the error it raised, marked so the two cannot be confused.
template <typename Expand>
std::string Outcome(Expand expand) {
  try {
    return "=" + expand();
  } catch (const ScriptError& e) {
    return "!" + e.Message();
  }
}

void CheckWords(const std::string& line, const std::string& delimiters) {
  std::string model = line;
  TWordCursor cursor(line);
  while (!model.empty()) {
    Check(!cursor.AtEnd());
    Check(cursor.Next(delimiters) == ModelCutWord(model, delimiters));
    Check(cursor.Rest() == model);
  }
  Check(cursor.AtEnd());
}

TStringParams& Params() {
  static TStringParams* params = [] {
    auto* p = new TStringParams;
    // Values that make references across a replacement, or leave one open.
    const char* const values[][2] = {{"A", "1"},    {"D", "$"},     {"O", "{"},  {"C", "}"}, {"P", "${P"},
                                     {"Q", "${"},   {"B", "{B}"},   {"E", ""},   {"\xE8", "c"}};
    for (const auto& v : values) p->SetParam(v[0], v[1]);
    return p;
  }();
  return *params;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  TStringList lines = SplitLines(std::string_view(reinterpret_cast<const char*>(bytes), size));
  TSectionIndex sections(lines);
  for (const std::string& line : lines) {
    CheckWords(line, " ");
    CheckWords(line, "\\/");
    Check(Outcome([&] { return Params().ExpandParams(line); }) == Outcome([&] { return ModelExpand(Params(), line); }));
    // A name as a header line would give it, and the line itself as a name.
    std::string name = line.size() >= 2 ? line.substr(1, line.size() - 2) : line;
    for (const std::string& wanted : {name, line})
      Check(sections.HeaderLine(wanted) == IndexOfText(lines, "[" + wanted + "]"));
  }
  return 0;
}
