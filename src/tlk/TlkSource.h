#pragma once
// A source talk table, checked against its file's size when it is attached:
// every number it gives afterwards points inside the file.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tlk/BlockReader.h"
#include "tlk/TlkFormat.h"

namespace fsys {
class TFileView;
class TInputFile;
}  // namespace fsys

namespace tlk {

// The texts of the errors a table that does not fit its file raises (after
// "Vadna tabulka textu: ").
std::string NegativeCountProblem(int32_t count);
std::string TableBeyondFileProblem(int32_t count, int64_t fileSize);
std::string TextOutsideFileProblem(int32_t entry, int64_t start, int32_t size, int64_t fileSize);

// The check of a table against its file's size: hands every problem's text
// to onProblem, in order (the reader raises the first), and returns the
// sizes of all texts together. recordAt(n) gives the bytes of record n; it is
// asked only for records that lie inside the file. Entries without text are
// not checked (their offset is never used).
template <class RecordAt, class OnProblem>
int64_t CheckTableFits(const THeader& header, int64_t fileSize, RecordAt&& recordAt, OnProblem&& onProblem) {
  int32_t count = header.StringCount;
  if (count < 0) {
    onProblem(NegativeCountProblem(count));
    return 0;
  }
  // Checked before anything is sized by the count.
  if (TableSize(count) > fileSize) {
    onProblem(TableBeyondFileProblem(count, fileSize));
    count = static_cast<int32_t>(std::max<int64_t>(fileSize - kHeaderSize, 0) / kRecordSize);
  }
  int64_t textsSize = 0;
  for (int32_t n = 0; n < count; ++n) {
    const unsigned char* record = recordAt(n);
    const int32_t size = GetLE32(record + kSizeAt);
    if (size == 0) continue;
    const int32_t offset = GetLE32(record + kOffsetAt);
    const int64_t start = int64_t{header.StringEntriesOffset} + offset;
    if (size < 0 || header.StringEntriesOffset < 0 || offset < 0 || start + size > fileSize)
      onProblem(TextOutsideFileProblem(n, start, size, fileSize));
    else
      textsSize += size;
  }
  return textsSize;
}

}  // namespace tlk

class TTlkSource {
 public:
  // Takes the file and reads its header, then every record of its entry
  // table. Raises "Stream read error" for a file shorter than the header and
  // a "Vadna tabulka textu: ..." error for a count, table or text that does
  // not fit the file.
  explicit TTlkSource(std::unique_ptr<fsys::TInputFile> file);
  ~TTlkSource();

  const tlk::THeader& Header() const { return header_; }
  const fsys::TInputFile& File() const { return *file_; }
  // Entries the table holds (never negative).
  int32_t Count() const { return header_.StringCount; }

  // Record n as it lies in the file, valid until the next call.
  const unsigned char* RecordBytes(int32_t n) {
    return reinterpret_cast<const unsigned char*>(records_->View(tlk::TableSize(n), tlk::kRecordSize));
  }
  tlk::TRecord ReadRecord(int32_t n) { return tlk::DecodeRecord(RecordBytes(n)); }
  // Records first to first + count - 1 (all inside the table), read from the
  // file into out. Raises "Stream read error" when they do not all arrive.
  void ReadRecords(int32_t first, int32_t count, unsigned char* out) const;

  // The text of a record (its offset and size fields) where the whole file
  // lies in memory, valid as long as the source. Only for handing to the
  // system's writes (fsys::TPieceWriter): reading the bytes here could meet
  // a file shortened meanwhile. Raises "Stream read error" for a text outside
  // the file, which a record read again after the check can give if the file
  // was changed meanwhile.
  std::string_view TextBytes(int32_t offset, int32_t size) const {
    if (size <= 0) return std::string_view();
    int64_t at = TextPosition(offset);
    if (at < 0 || at + size > static_cast<int64_t>(bytes_.size())) TextOutsideFile();
    return bytes_.substr(static_cast<size_t>(at), static_cast<size_t>(size));
  }
  // The record's text, read from the file. Texts lie at the source's own
  // text offset.
  std::string ReadText(const tlk::TRecord& record) const;
  // The sizes of all texts together.
  int64_t TextsSize() const { return textsSize_; }
  // True when the file is now shorter than when it was checked.
  bool Shrunk() const;

 private:
  void CheckTable();
  int64_t TextPosition(int32_t offset) const { return int64_t{header_.StringEntriesOffset} + offset; }
  [[noreturn]] static void TextOutsideFile();

  std::unique_ptr<fsys::TInputFile> file_;
  int64_t size_ = 0;
  int64_t textsSize_ = 0;
  tlk::THeader header_;
  std::unique_ptr<TBlockReader> records_;
  std::unique_ptr<fsys::TFileView> view_;
  std::string_view bytes_;  // the view's
};
