/*
 * Refills the window when View finds the bytes outside it; the new window always starts at the
 * asked offset.
 */
#include "tlk/BlockReader.h"

#include <algorithm>

#include "base/ScriptError.h"
#include "os/FileSystem.h"

namespace {
[[noreturn]] void ReadError() { throw ScriptError("Stream read error"); }
}  // namespace

TBlockReader::TBlockReader(const fsys::TInputFile& file, int64_t fileSize, size_t windowSize)
    : file_(file), fileSize_(fileSize), window_(std::make_unique_for_overwrite<char[]>(windowSize)), windowSize_(windowSize) {}

const char* TBlockReader::ViewAfterRead(int64_t offset, size_t size) {
  if (size > windowSize_) return nullptr;
  if (offset < 0) ReadError();
  // Clamped to the file's end: with a 4096-byte window, a 1000-byte file and offset 900, 100 bytes
  // are read, and a 200-byte view then raises the read error.
  int64_t wanted = std::min<int64_t>(static_cast<int64_t>(windowSize_), std::max<int64_t>(fileSize_ - offset, 0));
  int64_t got = file_.ReadAt(offset, window_.get(), static_cast<size_t>(wanted));
  windowStart_ = offset;
  windowLength_ = got > 0 ? static_cast<size_t>(got) : 0;
  if (offset + static_cast<int64_t>(size) > windowStart_ + static_cast<int64_t>(windowLength_)) ReadError();
  return window_.get();
}
