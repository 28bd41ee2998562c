#pragma once
// A source talk table, checked against its file's size when it is attached:
// every number it gives afterwards points inside the file.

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

class TTlkSource {
 public:
  // Takes the file and reads its header, then every record of its entry
  // table. Raises "Stream read error" for a file shorter than the header and
  // a "Vadna tabulka textu: ..." error for a count, table or text that does
  // not fit the file.
  explicit TTlkSource(std::unique_ptr<fsys::TInputFile> file);
  ~TTlkSource();

  const tlk::THeader& Header() const { return header_; }
  // Entries the table holds (never negative).
  int32_t Count() const { return header_.StringCount; }

  tlk::TRecord ReadRecord(int32_t n);
  // The record's text where the whole file lies in memory, valid as long as
  // the source. Only for handing to the system's writes (fsys::WritePiecesAt):
  // reading the bytes here could meet a file shortened meanwhile.
  std::string_view TextBytes(const tlk::TRecord& record) const;
  // The record's text, read from the file. Texts lie at the source's own
  // text offset.
  std::string ReadText(const tlk::TRecord& record) const;
  // True when the file is now shorter than when it was checked.
  bool Shrunk() const;

 private:
  void CheckTable();
  int64_t TextPosition(const tlk::TRecord& record) const;

  std::unique_ptr<fsys::TInputFile> file_;
  int64_t size_ = 0;
  tlk::THeader header_;
  std::unique_ptr<TBlockReader> records_;
  std::unique_ptr<fsys::TFileView> view_;
};
