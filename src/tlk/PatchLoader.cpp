#include "tlk/PatchLoader.h"

#include <algorithm>

#include "engine/Text.h"
#include "platform/FileSystem.h"
#include "tlk/LineBreaks.h"

TPatchLoader& GlobalPatchLoader() {
  static TPatchLoader* store = new TPatchLoader;  // never released, by design
  return *store;
}

namespace {

// A header line holds its number in the 20 characters after ">"; whatever
// follows them is a comment.
constexpr size_t kNumberWidth = 20;

bool IsHeaderLine(std::string_view line) { return !line.empty() && line[0] == '>'; }

int32_t HeaderNumber(std::string_view line) { return text::StrToInt(text::Trim(line.substr(1, kNumberWidth))); }

// The lines of a text file by the string list's rule (CR LF, a lone CR or a
// lone LF ends a line; a NUL ends the text), without a string for each line.
class TLineCursor {
 public:
  explicit TLineCursor(std::string_view data) : data_(data.substr(0, data.find('\0'))), breaks_(data_) {}

  bool Next(std::string_view& line) {
    if (pos_ >= data_.size()) return false;
    size_t end = breaks_.Next(pos_);
    if (end == std::string_view::npos) end = data_.size();
    line = data_.substr(pos_, end - pos_);
    pos_ = end + (end + 1 < data_.size() && data_[end] == '\r' && data_[end + 1] == '\n' ? 2 : 1);
    return true;
  }

 private:
  std::string_view data_;
  TLineBreakFinder breaks_;
  size_t pos_ = 0;
};

bool ByNumber(const std::pair<int32_t, std::string>& a, const std::pair<int32_t, std::string>& b) {
  return a.first < b.first;
}

bool ByNumberBelow(const std::pair<int32_t, std::string>& e, int32_t n) { return e.first < n; }

}  // namespace

void TPatchLoader::LoadPatch(const std::string& FileName) { LoadPatchData(fsys::ReadWholeFile(FileName)); }

void TPatchLoader::LoadPatchData(std::string_view Data) {
  // Entries taken before a bad header line stay, so the store is sorted
  // however the load ends: Find relies on the order.
  try {
    AppendEntries(Data);
  } catch (...) {
    SortByNumber();
    throw;
  }
  SortByNumber();
}

void TPatchLoader::SortByNumber() {
  // Stable, so that among equal numbers the later load (or the later line)
  // comes last, which is the one Find returns. Patch files are mostly in
  // order already.
  if (!std::is_sorted(Entries.begin(), Entries.end(), ByNumber))
    std::stable_sort(Entries.begin(), Entries.end(), ByNumber);
}

void TPatchLoader::AppendEntries(std::string_view Data) {
  // An entry's text is the stretch of the file from its first non-empty line
  // to the end of its last line, so it is cut out in one piece.
  TLineCursor lines(Data);
  int32_t number = 0;  // text above the first header line belongs to entry 0
  size_t textStart = kNoText;
  size_t textEnd = 0;
  for (std::string_view line; lines.Next(line);) {
    size_t lineStart = static_cast<size_t>(line.data() - Data.data());
    if (IsHeaderLine(line)) {
      // The entry before is stored even when this line's number is bad.
      AppendEntry(number, Data, textStart, textEnd);
      textStart = kNoText;
      number = HeaderNumber(line);
    } else {
      if (textStart == kNoText && !line.empty()) textStart = lineStart;  // empty lines before it are dropped
      textEnd = lineStart + line.size();
    }
  }
  AppendEntry(number, Data, textStart, textEnd);
}

void TPatchLoader::AppendEntry(int32_t Number, std::string_view Data, size_t Start, size_t End) {
  if (Start == kNoText) return;
  // Lines are joined with LF: every CR LF or lone CR inside becomes one.
  std::string_view stretch = Data.substr(Start, End - Start);
  std::string text;
  text.reserve(stretch.size());
  size_t pos = 0;
  for (size_t cr = stretch.find('\r'); cr != std::string_view::npos; cr = stretch.find('\r', pos)) {
    text.append(stretch, pos, cr - pos);
    text += '\n';
    pos = cr + (cr + 1 < stretch.size() && stretch[cr + 1] == '\n' ? 2 : 1);
  }
  text.append(stretch, pos);
  Entries.emplace_back(Number, std::move(text));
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

const std::string* TPatchLoader::FindNext(int32_t Number, size_t& Cursor) const {
  if (Cursor > Entries.size() || (Cursor > 0 && Entries[Cursor - 1].first >= Number))
    Cursor = static_cast<size_t>(std::lower_bound(Entries.begin(), Entries.end(), Number, ByNumberBelow) - Entries.begin());
  while (Cursor < Entries.size() && Entries[Cursor].first < Number) ++Cursor;
  size_t last = Cursor;
  while (last < Entries.size() && Entries[last].first == Number) ++last;
  return last > Cursor ? &Entries[last - 1].second : nullptr;
}

std::string TPatchLoader::FindText(int32_t Number) const {
  const std::string* found = Find(Number);
  return found ? *found : std::string();
}
