#pragma once
// A talk table read for looking at and comparing: checked by the rules of
// the installer's reader when it is opened, then read entry by entry through
// windows of the file, so a table of any size costs a few buffers of memory.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tlk/BlockReader.h"
#include "tlk/TlkFormat.h"

namespace fsys {
class TInputFile;
}

namespace tlktool {

class TTableReader {
 public:
  // Opens the table and reads its header. Raises "File: <name>\r<message>"
  // as the installer does: "Cannot open file", or "Stream read error" for a
  // file shorter than a header.
  explicit TTableReader(const std::string& ansiName);
  ~TTableReader();
  TTableReader(const TTableReader&) = delete;
  TTableReader& operator=(const TTableReader&) = delete;

  // Every problem the installer's reader finds, in the order it meets them
  // ("Vadna tabulka textu: ..."); the first is the error it raises.
  std::vector<std::string> Problems();
  // Raises the first problem, wrapped with the file's name.
  void Check();

  const std::string& Name() const { return name_; }
  const tlk::THeader& Header() const { return header_; }
  // Entries of a checked table (never negative).
  int32_t Count() const { return header_.StringCount; }
  int64_t FileSize() const { return size_; }
  // The sizes of all texts of a checked table together.
  int64_t TextsSize() const { return textsSize_; }

  // For a checked table and n inside it. Raises "File: <name>\rStream read
  // error" when the file no longer holds what was checked.
  tlk::TRecord Record(int32_t n);
  // Entry n's text, valid until the next call.
  std::string_view Text(int32_t n);

 private:
  [[noreturn]] void Fail(const std::string& message) const;

  std::string name_;
  std::unique_ptr<fsys::TInputFile> file_;
  int64_t size_ = 0;
  int64_t textsSize_ = 0;
  tlk::THeader header_;
  std::unique_ptr<TBlockReader> records_;
  std::unique_ptr<TBlockReader> texts_;
  std::string longText_;  // a text larger than the window
};

}  // namespace tlktool
