#include "tlk/PatchLoader.h"

#include <algorithm>
#include <cstring>

#include "engine/Text.h"
#include "platform/FileSystem.h"

TPatchLoader& GlobalPatchLoader() {
  static TPatchLoader* store = new TPatchLoader;  // never released, by design
  return *store;
}

namespace {

// A header line holds its number in the 20 characters after ">"; whatever
// follows them is a comment.
constexpr size_t kNumberWidth = 20;

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Where the next header line (one that starts with ">") begins, at or after
// from, which is the start of a line; end when there is none. A line starts
// after any CR or LF.
size_t NextHeader(const char* data, size_t from, size_t end) {
  if (from < end && data[from] == '>') return from;
  for (size_t at = from + 1; at < end; ++at) {
    const void* hit = std::memchr(data + at, '>', end - at);
    if (!hit) break;
    at = static_cast<size_t>(static_cast<const char*>(hit) - data);
    if (IsBreak(data[at - 1])) return at;
  }
  return end;
}

size_t LineEnd(const char* data, size_t from, size_t end) {
  while (from < end && !IsBreak(data[from])) ++from;
  return from;
}

// Past the line break at pos (CR LF is one break).
size_t AfterBreak(const char* data, size_t pos, size_t end) {
  if (pos >= end) return end;
  return pos + (data[pos] == '\r' && pos + 1 < end && data[pos + 1] == '\n' ? 2 : 1);
}

int32_t HeaderNumber(std::string_view line) {
  std::string_view field = line.substr(1, kNumberWidth);
  // Most headers are a plain decimal number of a few digits; those need not
  // go through the general rule, which gives them the same value.
  if (!field.empty() && field.size() <= 9) {
    int32_t value = 0;
    size_t i = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') value = value * 10 + (field[i++] - '0');
    if (i == field.size()) return value;
  }
  return text::StrToInt(text::Trim(field));
}

}  // namespace

void TPatchLoader::LoadPatch(const std::string& FileName) {
  AddFile(std::make_unique<std::string>(fsys::ReadWholeFile(FileName)));
}

void TPatchLoader::LoadPatchData(std::string_view Data) { AddFile(std::make_unique<std::string>(Data)); }

void TPatchLoader::AddFile(std::unique_ptr<std::string> File) {
  // Kept before it is read, so the entries taken before a bad header line
  // stay valid; and the store is sorted however the load ends, since Find
  // relies on the order.
  Files.push_back(std::move(File));
  try {
    AppendEntries(*Files.back());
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
  auto byNumber = [](const TEntry& a, const TEntry& b) { return a.Number < b.Number; };
  if (!std::is_sorted(Entries.begin(), Entries.end(), byNumber)) std::stable_sort(Entries.begin(), Entries.end(), byNumber);
}

// The file is taken stretch by stretch between header lines rather than line
// by line. An entry's text runs from its first non-empty line to the end of its
// last line (the empty lines after it stay), with every line break made an LF.
// Texts are written back into the file's own memory, each no later than where
// it was read (headers are dropped and CR LF shrinks), so the file becomes the
// store of its texts without a copy.
void TPatchLoader::AppendEntries(std::string& Data) {
  char* data = Data.data();
  const size_t end = std::min(Data.size(), Data.find('\0'));  // a NUL ends the file
  // Room for an entry per 32 bytes of the file, more than patch files hold, so
  // the store is not moved while it grows; the part never written stays
  // address space, not memory in use.
  Entries.reserve(Entries.size() + end / 32);
  size_t out = 0;
  size_t pos = 0;      // always the start of a line
  int32_t number = 0;  // text above the first header line belongs to entry 0
  for (;;) {
    size_t header = NextHeader(data, pos, end);
    size_t first = pos;
    while (first < header && IsBreak(data[first])) ++first;  // empty lines before the text
    if (first < header) {
      // The line break that ends the last line is not part of the text.
      size_t last = header;
      if (IsBreak(data[last - 1])) last -= data[last - 1] == '\n' && data[last - 2] == '\r' ? 2 : 1;
      size_t start = out;
      while (first < last) {
        const void* cr = std::memchr(data + first, '\r', last - first);
        size_t upTo = cr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : last;
        std::memmove(data + out, data + first, upTo - first);
        out += upTo - first;
        if (!cr) break;
        first = AfterBreak(data, upTo, last);  // before the LF is written: it may go where the CR is
        data[out++] = '\n';
      }
      Entries.push_back({number, std::string_view(data + start, out - start)});
    }
    if (header == end) break;
    size_t lineEnd = LineEnd(data, header, end);
    number = HeaderNumber(std::string_view(data + header, lineEnd - header));
    pos = AfterBreak(data, lineEnd, end);
  }
}

const std::string_view* TPatchLoader::Find(int32_t Number) const {
  // Bisection for the first entry above the number; the one before it is the
  // last entry with the number, if any is stored.
  auto above = std::upper_bound(Entries.begin(), Entries.end(), Number,
                                [](int32_t n, const TEntry& e) { return n < e.Number; });
  if (above == Entries.begin()) return nullptr;
  auto last = std::prev(above);
  return last->Number == Number ? &last->Text : nullptr;
}

const std::string_view* TPatchLoader::FindNextFar(int32_t Number, size_t& Cursor) const {
  if (Cursor > Entries.size() || (Cursor > 0 && Entries[Cursor - 1].Number >= Number))
    Cursor = static_cast<size_t>(std::lower_bound(Entries.begin(), Entries.end(), Number,
                                                  [](const TEntry& e, int32_t n) { return e.Number < n; }) -
                                 Entries.begin());
  while (Cursor < Entries.size() && Entries[Cursor].Number < Number) ++Cursor;
  size_t first = Cursor;
  while (Cursor < Entries.size() && Entries[Cursor].Number == Number) ++Cursor;
  // The cursor stays past the number, where the next one's search starts.
  return Cursor > first ? &Entries[Cursor - 1].Text : nullptr;
}

std::string TPatchLoader::FindText(int32_t Number) const {
  const std::string_view* found = Find(Number);
  return found ? std::string(*found) : std::string();
}
