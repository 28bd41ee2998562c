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
class TInputFile;
}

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
  // The record's text, valid until the next call. Texts lie at the source's
  // own text offset.
  std::string_view TextView(const tlk::TRecord& record);

 private:
  void CheckTable();

  std::unique_ptr<fsys::TInputFile> file_;
  int64_t size_ = 0;
  tlk::THeader header_;
  std::unique_ptr<TBlockReader> records_;
  std::unique_ptr<TBlockReader> texts_;
  std::string largeText_;  // a text larger than the read window
};
