#include "tlk/BlockReader.h"

#include <algorithm>
#include <cstring>

#include "engine/ScriptError.h"
#include "platform/FileSystem.h"

namespace {
[[noreturn]] void ReadError() { throw ScriptError("Stream read error"); }
}  // namespace

TBlockReader::TBlockReader(const fsys::TInputFile& file, int64_t fileSize, size_t windowSize)
    : file_(file), fileSize_(fileSize), window_(windowSize) {}

void TBlockReader::Read(int64_t offset, size_t size, void* dest) {
  if (size == 0) return;
  if (offset < 0) ReadError();
  int64_t end = offset + static_cast<int64_t>(size);
  bool inWindow = offset >= windowStart_ && end <= windowStart_ + static_cast<int64_t>(windowLength_);
  if (!inWindow) {
    if (size > window_.size()) {
      // Larger than the window: straight into the caller's memory.
      if (file_.ReadAt(offset, dest, size) != static_cast<int64_t>(size)) ReadError();
      return;
    }
    int64_t wanted = std::min<int64_t>(static_cast<int64_t>(window_.size()), std::max<int64_t>(fileSize_ - offset, 0));
    int64_t got = file_.ReadAt(offset, window_.data(), static_cast<size_t>(wanted));
    windowStart_ = offset;
    windowLength_ = got > 0 ? static_cast<size_t>(got) : 0;
    if (end > windowStart_ + static_cast<int64_t>(windowLength_)) ReadError();
  }
  std::memcpy(dest, window_.data() + (offset - windowStart_), size);
}
