#pragma once
// A whole talk table in memory for looking at and comparing: checked by the
// installer's own reader when it is loaded, so every record of it points
// inside it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tlk/TlkFormat.h"

namespace tlktool {

// Every problem the installer's reader finds in a table file's bytes, in the
// order it would meet them, each as "Vadna tabulka textu: ..." or "Stream
// read error"; the first is the error it raises. Records are checked as far
// as the file holds them.
std::vector<std::string> TableProblems(std::string_view file);

class TTableImage {
 public:
  // Reads and checks the table. Raises the reader's errors, wrapped as
  // "File: <name>\r<message>" like the installer's.
  static TTableImage Load(const std::string& ansiName);
  // The same for bytes already in memory (no wrapping).
  static TTableImage FromBytes(std::string bytes);

  const tlk::THeader& Header() const { return header_; }
  int32_t Count() const { return header_.StringCount; }
  int64_t FileSize() const { return static_cast<int64_t>(bytes_.size()); }
  tlk::TRecord Record(int32_t n) const {
    return tlk::DecodeRecord(reinterpret_cast<const unsigned char*>(bytes_.data()) + tlk::TableSize(n));
  }
  // Entry n's text (n inside the table).
  std::string_view Text(int32_t n) const;
  int64_t TextsSize() const;

 private:
  explicit TTableImage(std::string bytes);
  std::string bytes_;
  tlk::THeader header_;
};

}  // namespace tlktool
