// The folders the journal's undo works in: held open by descriptor, so every
// entry is reached in the folder that was checked, by the *at calls, and no
// entry is ever followed when it is a symbolic link.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "os/FileSystem.h"
#include "os/JournalFiles.h"
#include "os/posix/FileTransfer.h"
#include "os/posix/StatStamp.h"
#include "os/posix/UniqueFd.h"

namespace fsys {

namespace {

// Refuses empty names, "." and "..", and any name containing "/", so each *at call below acts on
// an entry directly inside the held folder and never reaches above or below it.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// C++ division truncates toward zero, so a negative count leaves a negative remainder. For
// example, -1 ns first gives 0 s and -1 ns, which is corrected to -1 s and 999999999 ns, the form
// utimensat accepts.
timespec TimeOf(int64_t ns) {
  timespec t;
  t.tv_sec = static_cast<time_t>(ns / 1000000000);
  t.tv_nsec = static_cast<long>(ns % 1000000000);
  if (t.tv_nsec < 0) {
    t.tv_nsec += 1000000000;
    t.tv_sec -= 1;
  }
  return t;
}

}  // namespace

// Unlike StampOf, this follows symbolic links through the whole name. A name that stat cannot
// reach gives the default stamp.
TFileStamp ReachedStampOf(const std::string& native) {
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return TFileStamp{};
  return StampFromStat(st);
}

// Cuts at the last "/". "/a/b" gives "/a" and "b", "/b" gives "/" and "b", and "b" gives "." and
// "b". A trailing slash leaves the name empty.
void SplitNativeName(const std::string& native, std::string& folder, std::string& name) {
  size_t cut = native.rfind('/');
  // (Built by length, not from literals: GCC 12 warns wrongly about assigning those.)
  if (cut == std::string::npos) {
    folder.assign(1, '.');
    name = native;
    return;
  }
  folder = native.substr(0, cut == 0 ? 1 : cut);
  name = native.substr(cut + 1);
}

std::unique_ptr<TUndoFolder> TUndoFolder::Open(const std::string& native, bool refuseLink) {
  // With refuseLink, O_NOFOLLOW makes open fail when the last component is a symbolic link.
  // O_DIRECTORY makes it fail for anything but a folder.
  int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (refuseLink ? O_NOFOLLOW : 0));
  if (fd < 0) return nullptr;
  struct stat st;
  // The stamp comes from the descriptor itself, so it describes the folder actually held, whatever
  // the name leads to later.
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  if (refuseLink) {
    // A mount point: the folder's device differs from its parent's.
    struct stat parent;
    std::string folder, name;
    SplitNativeName(native, folder, name);
    // When the parent cannot be stat'ed, this check is skipped and the folder is accepted.
    if (::stat(folder.c_str(), &parent) == 0 && parent.st_dev != st.st_dev) {
      ::close(fd);
      return nullptr;
    }
  }
  return std::unique_ptr<TUndoFolder>(new TUndoFolder(fd, native, StampFromStat(st)));
}

TUndoFolder::~TUndoFolder() { ::close(handle_); }

std::string TUndoFolder::NativeOf(const std::string& name) const {
  // Avoids a doubled slash at the root: "/" and "x" give "/x".
  return native_ == "/" ? "/" + name : native_ + "/" + name;
}

TFileStamp TUndoFolder::StampOf(const std::string& name) const {
  struct stat st;
  if (!PlainName(name) || ::fstatat(handle_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return TFileStamp{};
  return StampFromStat(st);
}

bool TUndoFolder::RemoveFile(const std::string& name) {
  return PlainName(name) && ::unlinkat(handle_, name.c_str(), 0) == 0;
}

bool TUndoFolder::MakeFolder(const std::string& name) {
  return PlainName(name) && ::mkdirat(handle_, name.c_str(), 0777) == 0;
}

bool TUndoFolder::RemoveEmptyFolder(const std::string& name) {
  return PlainName(name) && ::unlinkat(handle_, name.c_str(), AT_REMOVEDIR) == 0;
}

bool TUndoFolder::SetModifiedNs(const std::string& name, int64_t modifiedNs) {
  timespec times[2];
  // UTIME_OMIT leaves the access time as it is; only the modification time is set.
  // AT_SYMLINK_NOFOLLOW sets a link's own time.
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = TimeOf(modifiedNs);
  return PlainName(name) && ::utimensat(handle_, name.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool TUndoFolder::MoveHere(TUndoFolder& from, const std::string& fromName, const std::string& name, bool replace) {
  if (!PlainName(fromName) || !PlainName(name)) return false;
  if (replace) return ::renameat(from.handle_, fromName.c_str(), handle_, name.c_str()) == 0;
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  // RENAME_NOREPLACE refuses an existing name within the rename itself. Only errors saying the
  // call or flag is unsupported fall through to the check below.
  if (::renameat2(from.handle_, fromName.c_str(), handle_, name.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
  struct stat st;
  // Any existing entry at the name, a link included, makes the move fail.
  if (::fstatat(handle_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return false;
  return ::renameat(from.handle_, fromName.c_str(), handle_, name.c_str()) == 0;
}

bool TUndoFolder::CopyHere(TUndoFolder& from, const std::string& fromName, const std::string& name) {
  if (!PlainName(fromName) || !PlainName(name)) return false;
  // O_NOFOLLOW refuses a source that is a link, and only regular files are copied.
  detail::TUniqueFd source(::openat(from.handle_, fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (source.get() < 0 || ::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The replacing file writes through a link at its name: one found there is removed first.
  struct stat present;
  if (::fstatat(handle_, name.c_str(), &present, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(present.st_mode) &&
      ::unlinkat(handle_, name.c_str(), 0) != 0)
    return false;
  std::unique_ptr<TReplacingFile> target = TReplacingFile::Create(TResolvedPath::OfNative(NativeOf(name)));
  if (!target) return false;
  if (detail::CopyContent(source.get(), target->NativeHandle(), st.st_size) != CopyResult::kCopied) return false;
  // The source's access and modification times both go to the copy.
  timespec times[2] = {st.st_atim, st.st_mtim};
  if (::fchmod(target->NativeHandle(), st.st_mode & 07777) != 0 || ::futimens(target->NativeHandle(), times) != 0)
    return false;
  // Reached only after content, permission bits and times are all in place.
  return target->Commit(TReplacingFile::TFlush::kToDisk);
}

void TUndoFolder::RemoveWithFiles() {
  // closedir closes the descriptor fdopendir took, so a duplicate is read and handle_ stays open
  // for unlinkat. Names are gathered first so the folder is not changed while it is being read.
  if (DIR* dir = ::fdopendir(::dup(handle_))) {
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    // Flag 0 removes only non-folders, and failures are ignored. A subfolder left here makes the
    // rmdir below fail.
    for (const std::string& name : names) ::unlinkat(handle_, name.c_str(), 0);
  }
  std::string folder, name;
  SplitNativeName(native_, folder, name);
  // Only the folder held open is removed: a name swapped meanwhile is left.
  struct stat st;
  // Device and inode must match the stamp taken at Open.
  if (::lstat(native_.c_str(), &st) == 0 && st.st_dev == stamp_.volumeId && st.st_ino == stamp_.fileId)
    ::rmdir(native_.c_str());
}

}  // namespace fsys
