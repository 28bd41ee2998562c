#pragma once
// Writing many pieces of memory one after another into a file with as few
// system calls as the system allows, without first copying them together.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace fsys {

class TReplacingFile;

class TPieceWriter {
 public:
  explicit TPieceWriter(TReplacingFile& file);
  ~TPieceWriter();
  TPieceWriter(const TPieceWriter&) = delete;
  TPieceWriter& operator=(const TPieceWriter&) = delete;

  // Writes the pieces back to back from offset on. False when the file cannot
  // take them all (disk full, an I/O error, or a piece whose memory is gone, as
  // the bytes of a mapped file that was shortened meanwhile).
  bool WriteAt(int64_t offset, const std::string_view* pieces, size_t count);

 private:
  TReplacingFile& file_;
  // Where the system has no gathered write, the pieces are copied together
  // here. It is kept from one write to the next: a block allocated anew each
  // time comes as fresh pages, and each page costs a fault when first filled.
  std::unique_ptr<char[]> block_;
};

}  // namespace fsys
