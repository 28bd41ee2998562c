#include "tlk/PatchLoader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/ByteSearch.h"
#include "base/Sse2.h"
#include "base/Text.h"
#include "base/TextEncoding.h"
#include "os/FileSystem.h"

namespace {
TPatchLoader* patchesInUse = nullptr;
}  // namespace

TPatchLoader& GlobalPatchLoader() {
  if (patchesInUse) return *patchesInUse;
  static TPatchLoader* store = new TPatchLoader;  // never released, by design
  return *store;
}

TPatchesInUse::TPatchesInUse(TPatchLoader& store) : previous_(patchesInUse) { patchesInUse = &store; }

TPatchesInUse::~TPatchesInUse() { patchesInUse = previous_; }

namespace {

// A header line holds its number in the 20 characters after ">"; whatever
// follows them is a comment.
constexpr size_t kNumberWidth = 20;

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Past the line break at pos (CR LF is one break).
size_t AfterBreak(const char* data, size_t pos, size_t end) {
  if (pos >= end) return end;
  return pos + (data[pos] == '\r' && pos + 1 < end && data[pos + 1] == '\n' ? 2 : 1);
}

// Finds the line breaks (CR and LF bytes) of a file 64 places at a time:
// each stretch of 64 bytes becomes one number with a bit set for every break,
// and the breaks are then taken from it one by one.
class TBreakFinder {
 public:
  TBreakFinder(const char* data, size_t end) : data_(data), end_(end) {}

  // The first break at or after from, end when there is none. The bytes
  // before from may be changed between calls; the ones after it may not.
  size_t Next(size_t from) {
    if (from >= end_) return end_;
    if (from < base_ || from >= base_ + 64) Load(from & ~size_t{63});
    uint64_t breaks = breaks_ & (~uint64_t{0} << (from - base_));
    while (breaks == 0) {
      if (base_ + 64 >= end_) return end_;
      Load(base_ + 64);
      breaks = breaks_;
    }
    return base_ + static_cast<size_t>(std::countr_zero(breaks));
  }

 private:
  void Load(size_t base) {
    base_ = base;
    breaks_ = 0;
    const char* p = data_ + base;
#ifdef TEXT_SCAN_SSE2
    if (base + 64 <= end_) {
      const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
      for (int block = 0; block < 4; ++block) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block));
        uint64_t bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        breaks_ |= bits << (16 * block);
      }
      return;
    }
#endif
    for (size_t i = 0; i < 64 && base + i < end_; ++i)
      if (IsBreak(p[i])) breaks_ |= uint64_t{1} << i;
  }

  const char* data_;
  size_t end_;
  size_t base_ = SIZE_MAX - 64;  // nothing loaded yet
  uint64_t breaks_ = 0;
};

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
  // A patch file saved as UTF-8 or UTF-16 is converted whole before any entry is taken.
  AddFile(std::make_unique<std::string>(DecodeTextFile(fsys::ReadWholeFile(FileName), FileName).Text));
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

// The file is read in one pass, line by line. An entry's text runs from its
// first non-empty line to the end of its last line (the empty lines after it
// stay), with every line break made an LF. Each text is rewritten in place,
// from where its first line starts: its lines move down as CR LF shrinks to
// LF, so a text of one line, the most common kind, is not moved at all, and
// the file becomes the store of its texts without a copy.
void TPatchLoader::AppendEntries(std::string& Data) {
  char* data = Data.data();
  const size_t end = std::min(Data.size(), text::FindByte(Data, '\0'));  // a NUL ends the file
  // Room for an entry per 32 bytes of the file, more than patch files hold, so
  // the store is not moved while it grows; the part never written stays
  // address space, not memory in use.
  Entries.reserve(Entries.size() + end / 32);
  TBreakFinder breaks(data, end);
  size_t in = 0;       // always the start of a line
  int32_t number = 0;  // text above the first header line belongs to entry 0
  while (in < end) {
    if (data[in] == '>') {
      size_t lineEnd = breaks.Next(in);
      number = HeaderNumber(std::string_view(data + in, lineEnd - in));
      in = AfterBreak(data, lineEnd, end);
      continue;
    }
    // Empty lines before a text are dropped; a line after any of them may be a header.
    if (IsBreak(data[in])) {
      ++in;
      continue;
    }
    const size_t start = in;
    size_t out = in;
    for (;;) {
      size_t lineEnd = breaks.Next(in);
      if (out != in) std::memmove(data + out, data + in, lineEnd - in);
      out += lineEnd - in;
      in = AfterBreak(data, lineEnd, end);
      // The line break before the next header line, or the file's last one, is not part of the text.
      if (in == end || data[in] == '>') break;
      data[out++] = '\n';
    }
    Entries.push_back({number, std::string_view(data + start, out - start)});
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
  NextStoredNumber(Number, Cursor);  // the cursor goes to the first entry at or above the number
  size_t first = Cursor;
  while (Cursor < Entries.size() && Entries[Cursor].Number == Number) ++Cursor;
  // The cursor stays past the number, where the next one's search starts.
  return Cursor > first ? &Entries[Cursor - 1].Text : nullptr;
}

int64_t TPatchLoader::NextStoredNumber(int32_t Number, size_t& Cursor) const {
  if (Cursor > Entries.size() || (Cursor > 0 && Entries[Cursor - 1].Number >= Number))
    Cursor = static_cast<size_t>(std::lower_bound(Entries.begin(), Entries.end(), Number,
                                                  [](const TEntry& e, int32_t n) { return e.Number < n; }) -
                                 Entries.begin());
  while (Cursor < Entries.size() && Entries[Cursor].Number < Number) ++Cursor;
  return Cursor < Entries.size() ? Entries[Cursor].Number : INT64_MAX;
}

std::string TPatchLoader::FindText(int32_t Number) const {
  const std::string_view* found = Find(Number);
  return found ? std::string(*found) : std::string();
}
