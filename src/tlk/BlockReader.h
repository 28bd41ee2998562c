#pragma once
// Reads small pieces of a file at any position through one window of the
// file kept in memory, so that reading entries or texts in file order costs
// one large read per window instead of one per piece.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fsys {
class TInputFile;
}

class TBlockReader {
 public:
  TBlockReader(const fsys::TInputFile& file, int64_t fileSize, size_t windowSize);

  // The size bytes at offset inside the window, valid until the next call;
  // nullptr when they are more than the window holds. Raises "Stream read
  // error" when they do not all arrive.
  const char* View(int64_t offset, size_t size) {
    // Most calls find their bytes in the window already.
    if (offset >= windowStart_ && offset + static_cast<int64_t>(size) <= windowStart_ + static_cast<int64_t>(windowLength_))
      return window_.get() + (offset - windowStart_);
    return ViewAfterRead(offset, size);
  }

 private:
  const char* ViewAfterRead(int64_t offset, size_t size);

  const fsys::TInputFile& file_;
  int64_t fileSize_;
  std::unique_ptr<char[]> window_;
  size_t windowSize_;
  int64_t windowStart_ = 0;
  size_t windowLength_ = 0;
};
