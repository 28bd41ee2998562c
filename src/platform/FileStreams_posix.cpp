// Files opened by the scripts' commands: TInputFile and TReplacingFile.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/FileSystem.h"
#include "platform/FileTransfer.h"
#include "platform/NativeNames.h"

namespace fsys {

// ---- TInputFile

std::unique_ptr<TInputFile> TInputFile::Open(std::string_view ansiPath) {
  if (ansiPath.empty()) return nullptr;
  // Non-blocking, so that a pipe's name cannot hang the open; it changes
  // nothing for the regular files that are all we accept.
  int fd = ::open(NativePath(ansiPath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TInputFile>(new TInputFile(fd));
}

TInputFile::~TInputFile() { ::close(fd_); }

int64_t TInputFile::Size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

int64_t TInputFile::ReadAt(int64_t offset, void* buffer, size_t size) const {
  size_t total = 0;
  while (total < size) {
    ssize_t got = ::pread(fd_, static_cast<char*>(buffer) + total, size - total, offset + static_cast<int64_t>(total));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(total);
}

// ---- TReplacingFile

namespace {

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary file's name beside the target, short enough for any target name.
std::string TempNameBeside(const std::string& target) {
  std::string dir, base;
  detail::SplitNative(target, dir, base);
  constexpr size_t kMaxBase = 200;  // NAME_MAX is 255; the decoration takes 16
  if (base.size() > kMaxBase) base.resize(kMaxBase);
  return dir + "." + base + ".partial-XXXXXX";
}

}  // namespace

std::unique_ptr<TReplacingFile> TReplacingFile::Create(std::string_view ansiTarget) {
  if (ansiTarget.empty()) return nullptr;
  std::string target = NativePath(ansiTarget);
  if (target.empty() || target.back() == '/') return nullptr;
  struct stat st;
  bool exists = ::lstat(target.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    // Written through, as an ordinary open would: the file the link leads to is replaced.
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
      exists = ::lstat(target.c_str(), &st) == 0;
    }
  }
  if (exists && S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return nullptr;
  if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return nullptr;  // folder, pipe, device

  std::string temp = TempNameBeside(target);
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  // mkstemp makes the file private; the new file gets the old one's permissions, or the usual ones.
  ::fchmod(fd, exists && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : NewFileMode());
  return std::unique_ptr<TReplacingFile>(new TReplacingFile(fd, temp, target));
}

TReplacingFile::~TReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(tempPath_.c_str());
}

bool TReplacingFile::Write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t done = ::write(fd_, p, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (done == 0) return false;
    p += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

bool TReplacingFile::WriteAt(int64_t offset, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t done = ::pwrite(fd_, p, size, offset);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (done == 0) return false;
    p += done;
    offset += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

bool TReplacingFile::Seek(int64_t offset) { return ::lseek(fd_, offset, SEEK_SET) == offset; }

bool TReplacingFile::Close() {
  if (fd_ < 0) return true;
  int fd = fd_;
  fd_ = -1;
  // A delayed write error shows up here.
  return ::close(fd) == 0;
}

bool TReplacingFile::Commit() {
  if (committed_) return true;
  if (!Close() || ::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) return false;
  committed_ = true;
  return true;
}

bool TReplacingFile::CommitNew() {
  if (committed_) return true;
  if (!Close() || detail::MoveWithoutReplacing(tempPath_, targetPath_) != 0) return false;
  committed_ = true;
  return true;
}

}  // namespace fsys
