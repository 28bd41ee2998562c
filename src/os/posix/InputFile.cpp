// A file opened for reading.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/FileSystem.h"

namespace fsys {

std::unique_ptr<TInputFile> TInputFile::Open(std::string_view cp1250Path) {
  if (cp1250Path.empty()) return nullptr;
  // Non-blocking, so that a pipe's name cannot hang the open; it changes
  // nothing for the regular files that are all we accept.
  int fd = ::open(NativePath(cp1250Path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TInputFile>(new TInputFile(fd));
}

TInputFile::~TInputFile() { ::close(handle_); }

int64_t TInputFile::Size() const {
  struct stat st;
  if (::fstat(handle_, &st) != 0) return -1;
  return st.st_size;
}

int64_t TInputFile::ReadAt(int64_t offset, void* buffer, size_t size) const {
  size_t total = 0;
  while (total < size) {
    ssize_t got = ::pread(handle_, static_cast<char*>(buffer) + total, size - total, offset + static_cast<int64_t>(total));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(total);
}

}  // namespace fsys
