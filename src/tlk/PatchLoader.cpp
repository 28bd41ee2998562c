#include "tlk/PatchLoader.h"

#include <algorithm>

#include "engine/Text.h"

TPatchLoader& GlobalPatchLoader() {
  static TPatchLoader* store = new TPatchLoader;  // never released, by design
  return *store;
}

namespace {

// A header line holds its number in the 20 characters after ">"; whatever
// follows them is a comment.
constexpr size_t kNumberWidth = 20;

bool IsHeaderLine(const std::string& line) { return !line.empty() && line[0] == '>'; }

int32_t HeaderNumber(const std::string& line) { return text::StrToInt(text::Trim(line.substr(1, kNumberWidth))); }

bool ByNumber(const std::pair<int32_t, std::string>& a, const std::pair<int32_t, std::string>& b) {
  return a.first < b.first;
}

}  // namespace

void TPatchLoader::LoadPatch(const std::string& FileName) { LoadPatchLines(LoadLinesFromFile(FileName)); }

void TPatchLoader::Append(int32_t Number, std::string& Text) {
  if (Text.empty()) return;
  Entries.emplace_back(Number, std::move(Text));
  Text.clear();
}

void TPatchLoader::LoadPatchLines(const TStringList& Lines) {
  // Entries taken before a bad header line stay, so the store is sorted
  // however the load ends: Find relies on the order.
  try {
    AppendLines(Lines);
  } catch (...) {
    SortByNumber();
    throw;
  }
  SortByNumber();
}

void TPatchLoader::SortByNumber() {
  // Stable, so that among equal numbers the later load (or the later line)
  // comes last, which is the one Find returns.
  std::stable_sort(Entries.begin(), Entries.end(), ByNumber);
}

void TPatchLoader::AppendLines(const TStringList& Lines) {
  std::string text;
  int32_t number = 0;  // text above the first header line belongs to entry 0
  for (const std::string& line : Lines) {
    if (IsHeaderLine(line)) {
      // The entry before is stored even when this line's number is bad.
      Append(number, text);
      number = HeaderNumber(line);
    } else if (text.empty()) {
      text = line;  // empty lines before an entry's first text are dropped
    } else {
      text += '\n';
      text += line;
    }
  }
  Append(number, text);
}

const std::string* TPatchLoader::Find(int32_t Number) const {
  // Bisection for the first entry above the number; the one before it is the
  // last entry with the number, if any is stored.
  auto above = std::upper_bound(Entries.begin(), Entries.end(), Number,
                                [](int32_t n, const std::pair<int32_t, std::string>& e) { return n < e.first; });
  if (above == Entries.begin()) return nullptr;
  auto last = std::prev(above);
  return last->first == Number ? &last->second : nullptr;
}

std::string TPatchLoader::FindText(int32_t Number) const {
  const std::string* found = Find(Number);
  return found ? *found : std::string();
}
