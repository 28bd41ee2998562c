// A new file that takes its target's place only when complete.
//
// Where the file system offers unnamed files (Linux O_TMPFILE), the content
// goes to a file without a name in the target's folder: nothing shows until
// it is committed, and a program that dies on the way leaves nothing behind.
// The name is given through /proc; an existing target is replaced through a
// partial name beside it (PartialFiles.h). Elsewhere the content goes to a
// file under a partial name from the start, renamed into place by the commit.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

#include "os/FileSystem.h"
#include "os/posix/FileTransfer.h"
#include "os/posix/NativeNames.h"
#include "os/posix/PartialFiles.h"

namespace fsys {
namespace {

// Tries the partial names beside the target until one is free: tryName
// returns 0 or an errno value. Partial files killed installers left behind
// are removed first, so their names come free again.
int WithFreshNameBeside(const std::string& target, std::string& name,
                        const std::function<int(const std::string&)>& tryName) {
  detail::RemoveLeftPartials(target);
  int err = EEXIST;
  for (int n = 0; n < detail::kPartialNameCount && err == EEXIST; ++n) {
    name = detail::PartialName(target, n);
    err = tryName(name);
  }
  return err;
}

// Keeps this process's hold on a partial file while its descriptor is closed
// and until the partial name is gone.
class THoldWhileMoving {
 public:
  explicit THoldWhileMoving(int fd) : fd_(fd >= 0 ? ::dup(fd) : -1) {}
  ~THoldWhileMoving() {
    if (fd_ >= 0) ::close(fd_);
  }
  THoldWhileMoving(const THoldWhileMoving&) = delete;
  THoldWhileMoving& operator=(const THoldWhileMoving&) = delete;

 private:
  int fd_;
};

std::string ProcName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// An unnamed file in the target's folder; -1 where there is none to be had.
int CreateUnnamedBeside(const std::string& target) {
#if defined(__linux__) && defined(O_TMPFILE)
  std::string dir, base;
  detail::SplitNative(target, dir, base);
  int fd = ::open(detail::DirOrDot(dir).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  // Without /proc it could never get a name.
  if (::access(ProcName(fd).c_str(), F_OK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
#else
  (void)target;
  return -1;
#endif
}

// Pushes a folder's entries to the disk, so a new name there survives a crash.
void SyncFolderOf(const std::string& target) {
  std::string dir, base;
  detail::SplitNative(target, dir, base);
  int fd = ::open(detail::DirOrDot(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Gives the unnamed file a name; never replaces. 0 or errno.
int NameUnnamed(int fd, const std::string& name) {
  return ::linkat(AT_FDCWD, ProcName(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

}  // namespace

std::unique_ptr<TReplacingFile> TReplacingFile::Create(const TResolvedPath& resolved, const TInputFile* source) {
  std::string target = resolved.Native();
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
  if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return nullptr;  // folder, pipe, device
  if (exists && S_ISREG(st.st_mode)) {
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return nullptr;  // read-only
    struct stat in;
    if (source && (::fstat(source->NativeHandle(), &in) != 0 || (in.st_dev == st.st_dev && in.st_ino == st.st_ino)))
      return nullptr;
  }

  std::string temp;
  int fd = CreateUnnamedBeside(target);
  if (fd < 0) {
    int err = WithFreshNameBeside(target, temp, [&](const std::string& name) {
      fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      return fd >= 0 ? 0 : errno;
    });
    if (err != 0) return nullptr;
  }
  detail::HoldPartial(fd);
  // A replaced file's permissions carry over.
  if (exists && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
  return std::unique_ptr<TReplacingFile>(new TReplacingFile(fd, temp, target));
}

TReplacingFile::~TReplacingFile() {
  // The name goes while the file is still held, so it is never taken for one left behind.
  if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
  Close();
}

bool TReplacingFile::Write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t done = ::write(handle_, p, size);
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
    ssize_t done = ::pwrite(handle_, p, size, offset);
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

bool TReplacingFile::Close() {
  if (handle_ < 0) return true;
  int fd = handle_;
  handle_ = -1;
  // A delayed write error shows up here.
  return ::close(fd) == 0;
}

// No fsync before the rename, on purpose: the files an installation writes
// can be written again by running it again, and flushing every file would
// wait for the disk once per file when an add-on copies thousands. A crash may
// then leave an empty or partial target where the old one was. The registry
// store is the other way round (os/posix/Registry.cpp): it is the only copy
// of what every installation wrote, so its replacement is flushed, and the
// folder after the rename.
bool TReplacingFile::Commit(TFlush flush) {
  if (committed_) return true;
  if (flush == TFlush::kToDisk && ::fsync(handle_) != 0) return false;
  if (!MoveIntoPlace()) return false;
  if (flush == TFlush::kToDisk) SyncFolderOf(targetPath_);
  return true;
}

bool TReplacingFile::MoveIntoPlace() {
  THoldWhileMoving hold(handle_);
  if (tempPath_.empty()) {
    // Unnamed: a free target name is taken at once; an existing target is
    // replaced through a name beside it.
    int err = NameUnnamed(handle_, targetPath_);
    if (err == 0) return committed_ = FinishNamedTarget();
    if (err != EEXIST || WithFreshNameBeside(targetPath_, tempPath_, [&](const std::string& name) {
                           return NameUnnamed(handle_, name);
                         }) != 0) {
      tempPath_.clear();
      return false;
    }
    detail::AfterPartialNamed();
  }
  if (!Close() || ::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    return false;
  }
  return committed_ = true;
}

bool TReplacingFile::CommitNew() {
  if (committed_) return true;
  if (tempPath_.empty()) return NameUnnamed(handle_, targetPath_) == 0 && (committed_ = FinishNamedTarget());
  THoldWhileMoving hold(handle_);
  if (!Close() || detail::MoveWithoutReplacing(tempPath_, targetPath_) != 0) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    return false;
  }
  return committed_ = true;
}

bool TReplacingFile::FinishNamedTarget() {
  if (Close()) return true;
  // The target did not exist before; a file whose last writes failed goes again.
  ::unlink(targetPath_.c_str());
  return false;
}

}  // namespace fsys
