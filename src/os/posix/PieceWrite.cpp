// Gathered writes: pwritev, continued after a partial write.

#include <sys/uio.h>

#include <algorithm>
#include <cerrno>

#include "os/FileSystem.h"
#include "os/PieceWrite.h"

namespace fsys {

TPieceWriter::TPieceWriter(TReplacingFile& file) : file_(file) {}

TPieceWriter::~TPieceWriter() = default;

bool TPieceWriter::WriteAt(int64_t offset, const std::string_view* pieces, size_t count) {
  constexpr size_t kMaxVectors = 1024;  // IOV_MAX on Linux and the BSDs
  struct iovec vectors[kMaxVectors];
  size_t next = 0;    // the first piece not completely written
  size_t written = 0;  // bytes of that piece already written
  for (;;) {
    while (next < count && pieces[next].size() == written) {
      ++next;
      written = 0;
    }
    if (next == count) return true;
    size_t used = 0;
    for (size_t i = next; i < count && used < kMaxVectors; ++i) {
      size_t skip = i == next ? written : 0;
      if (pieces[i].size() == skip) continue;
      vectors[used].iov_base = const_cast<char*>(pieces[i].data() + skip);
      vectors[used].iov_len = pieces[i].size() - skip;
      ++used;
    }
    ssize_t done = ::pwritev(file_.NativeHandle(), vectors, static_cast<int>(used), offset);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    offset += done;
    // Past the pieces the call took.
    for (size_t left = static_cast<size_t>(done); left > 0;) {
      size_t step = std::min(left, pieces[next].size() - written);
      written += step;
      left -= step;
      if (written == pieces[next].size()) {
        ++next;
        written = 0;
      }
    }
  }
}

}  // namespace fsys
