// Copying a file's content (in the kernel where it can, holes kept), and
// renaming without replacing.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/CodePage.h"
#include "base/Text.h"
#include "os/FileSystem.h"
#include "os/posix/FileTransfer.h"
#include "os/posix/NativeNames.h"

namespace fsys {
namespace detail {
namespace {

// The buffer of the plain copy; large, so that a big file takes few calls.
constexpr size_t kCopyBuffer = 4 * 1024 * 1024;
// The most one kernel copy call is asked to move.
constexpr int64_t kKernelChunk = int64_t{1} << 30;

// read and write through a buffer; tells a failed read from a failed write.
CopyResult CopyByBuffer(int in, int out, int64_t offset, int64_t length) {
  std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(length, kCopyBuffer)));
  while (length > 0) {
    size_t want = static_cast<size_t>(std::min<int64_t>(length, static_cast<int64_t>(buffer.size())));
    size_t got = 0;
    while (got < want) {
      ssize_t n = ::pread(in, buffer.data() + got, want - got, offset + static_cast<int64_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return CopyResult::kReadFailed;  // an error, or the source ended early
      got += static_cast<size_t>(n);
    }
    size_t put = 0;
    while (put < got) {
      ssize_t n = ::pwrite(out, buffer.data() + put, got - put, offset + static_cast<int64_t>(put));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return CopyResult::kWriteFailed;
      put += static_cast<size_t>(n);
    }
    offset += static_cast<int64_t>(got);
    length -= static_cast<int64_t>(got);
  }
  return CopyResult::kCopied;
}

// One run of data: in the kernel (no copy through user memory, and a
// reflink where the file system offers one), falling back to the buffer for
// whatever the kernel will not do. Any failure of the kernel copy is retried
// by the buffer, which then says whether reading or writing failed.
CopyResult CopyRange(int in, int out, int64_t offset, int64_t length) {
#if defined(__linux__)
  while (length > 0) {
    loff_t inOffset = offset, outOffset = offset;
    ssize_t n = ::copy_file_range(in, &inOffset, out, &outOffset,
                                  static_cast<size_t>(std::min(length, kKernelChunk)), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    offset += n;
    length -= n;
  }
#endif
  return length > 0 ? CopyByBuffer(in, out, offset, length) : CopyResult::kCopied;
}

// Where the next run of data starts and ends, at or after offset; false when
// only a hole is left. A file system that cannot tell holes has one run.
bool NextDataRun(int in, int64_t offset, int64_t size, int64_t& start, int64_t& end) {
  off_t data = ::lseek(in, offset, SEEK_DATA);
  if (data < 0) {
    if (errno == ENXIO) return false;  // nothing but a hole up to the end
    start = offset;
    end = size;
    return true;
  }
  if (data >= size) return false;
  off_t hole = ::lseek(in, data, SEEK_HOLE);
  start = data;
  end = hole < 0 ? size : std::min<int64_t>(hole, size);
  return true;
}

}  // namespace

CopyResult CopyContent(TNativeHandle in, TNativeHandle out, int64_t size) {
  struct stat st;
  if (::fstat(in, &st) != 0) return CopyResult::kReadFailed;
  // Only a file with fewer blocks than bytes has holes worth looking for.
  bool sparse = static_cast<int64_t>(st.st_blocks) * 512 < size;
  int64_t offset = 0;
  while (offset < size) {
    int64_t start = offset, end = size;
    if (sparse && !NextDataRun(in, offset, size, start, end)) break;
    CopyResult result = CopyRange(in, out, start, end - start);
    if (result != CopyResult::kCopied) return result;
    offset = end;
  }
  // A trailing hole; and a source that shrank while it was copied.
  if (sparse && ::ftruncate(out, size) != 0) return CopyResult::kWriteFailed;
  if (::fstat(in, &st) != 0 || st.st_size < size) return CopyResult::kReadFailed;
  return CopyResult::kCopied;
}

int MoveWithoutReplacing(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Other errors are the rename's own; these say the file system lacks the flag.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) {
    // A new link never replaces an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) {
      if (::unlink(from.c_str()) == 0) return 0;
      int err = errno;
      ::unlink(to.c_str());
      return err;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK) return errno;
  }
  // Last resort (a folder, or a file system without links): look, then rename.
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace detail

namespace {

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A file moved to another file system: copied beside the new name, put in
// place only if the name is still free, and the old file removed last.
bool MoveFileByCopying(std::string_view cp1250Old, std::string_view cp1250New, const std::string& from,
                       const struct stat& old) {
  std::unique_ptr<TInputFile> source = TInputFile::Open(cp1250Old);
  std::unique_ptr<TReplacingFile> target = TReplacingFile::Create(cp1250New, source.get());
  if (!source || !target) return false;
  if (detail::CopyContent(source->NativeHandle(), target->NativeHandle(), old.st_size) != CopyResult::kCopied)
    return false;
  // A moved file keeps its permissions and dates.
  ::fchmod(target->NativeHandle(), old.st_mode & 07777);
  const struct timespec times[2] = {old.st_atim, old.st_mtim};
  ::futimens(target->NativeHandle(), times);
  if (!target->CommitNew()) return false;
  if (::unlink(from.c_str()) == 0) return true;
  ::unlink(NativePath(cp1250New).c_str());
  return false;
}

// The new name with the letter case the script wrote, in the folder it resolves to.
std::string LiteralName(std::string_view cp1250New, const std::string& resolvedNew) {
  std::string written = codepage::Cp1250ToUtf8(cp1250New);
  std::replace(written.begin(), written.end(), '\\', '/');
  std::string dir, name, writtenDir, writtenName;
  detail::SplitNative(resolvedNew, dir, name);
  detail::SplitNative(written, writtenDir, writtenName);
  // Keep the resolved name when it differs by more than letter case (dropped blanks or dots).
  if (!text::SameTextCp1250(codepage::Utf8ToCp1250(writtenName), codepage::Utf8ToCp1250(name))) return resolvedNew;
  return dir + writtenName;
}

// True when the new name is the old entry itself under other letter case.
bool IsSameEntry(const std::string& from, const std::string& to) {
  struct stat a, b, dirA, dirB;
  if (::lstat(from.c_str(), &a) != 0 || ::lstat(to.c_str(), &b) != 0 || !SameInode(a, b)) return false;
  std::string fromDir, fromName, toDir, toName;
  detail::SplitNative(from, fromDir, fromName);
  detail::SplitNative(to, toDir, toName);
  return ::stat(detail::DirOrDot(fromDir).c_str(), &dirA) == 0 && ::stat(detail::DirOrDot(toDir).c_str(), &dirB) == 0 &&
         SameInode(dirA, dirB) &&
         text::SameTextCp1250(codepage::Utf8ToCp1250(fromName), codepage::Utf8ToCp1250(toName));
}

}  // namespace

bool RenameNoReplace(std::string_view cp1250Old, std::string_view cp1250New) {
  std::string from = NativePath(cp1250Old);
  std::string to = NativePath(cp1250New);
  struct stat old;
  if (from.empty() || to.empty() || ::lstat(from.c_str(), &old) != 0) return false;
  if (IsSameEntry(from, to)) {
    // Names ignore letter case: only the case changes, or nothing at all.
    to = LiteralName(cp1250New, to);
    if (to == from) return true;
  }
  int err = detail::MoveWithoutReplacing(from, to);
  if (err == EXDEV && S_ISREG(old.st_mode)) return MoveFileByCopying(cp1250Old, cp1250New, from, old);
  return err == 0;
}

}  // namespace fsys
