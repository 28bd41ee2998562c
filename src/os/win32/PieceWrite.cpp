// Windows has no gathered write for ordinary buffers (WriteFileGather wants
// whole pages), so the pieces are copied together into large blocks: one
// system call per block, never one per piece.

#include "os/PieceWrite.h"

#include <windows.h>

#include <cstring>

#include "os/FileSystem.h"

namespace fsys {

namespace {

constexpr size_t kBlock = 1 << 20;

bool WriteBlock(HANDLE h, int64_t offset, const char* data, size_t size) {
  while (size > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    DWORD want = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
    DWORD done = 0;
    if (!::WriteFile(h, data, want, &done, &at) || done == 0) return false;
    data += done;
    size -= done;
    offset += done;
  }
  return true;
}

}  // namespace

TPieceWriter::TPieceWriter(TReplacingFile& file) : file_(file) {}

TPieceWriter::~TPieceWriter() = default;

bool TPieceWriter::WriteAt(int64_t offset, const std::string_view* pieces, size_t count) {
  HANDLE h = file_.NativeHandle();
  size_t used = 0;
  auto flush = [&] {
    bool ok = used == 0 || WriteBlock(h, offset, block_.get(), used);
    offset += static_cast<int64_t>(used);
    used = 0;
    return ok;
  };
  for (size_t i = 0; i < count; ++i) {
    std::string_view piece = pieces[i];
    if (piece.size() >= kBlock) {  // a large piece goes as it is
      if (!flush() || !WriteBlock(h, offset, piece.data(), piece.size())) return false;
      offset += static_cast<int64_t>(piece.size());
      continue;
    }
    if (used + piece.size() > kBlock && !flush()) return false;
    if (!block_) block_ = std::make_unique_for_overwrite<char[]>(kBlock);
    std::memcpy(block_.get() + used, piece.data(), piece.size());
    used += piece.size();
  }
  return flush();
}

}  // namespace fsys
