#include "os/JournalFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "os/FileSystem.h"
#include "os/posix/FileTransfer.h"
#include "os/posix/NativeNames.h"
#include "os/posix/StatStamp.h"
#include "os/posix/UniqueFd.h"

namespace fsys {

namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t done = ::write(fd, data.data(), data.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data.remove_prefix(static_cast<size_t>(done));
  }
  return true;
}

std::string CurrentFolder() {
  // Asked for every journalled name: a buffer on the stack does for nearly all folders.
  char local[1024];
  if (::getcwd(local, sizeof local)) return local;
  if (errno != ERANGE) return "";
  std::string buffer(2 * sizeof local, '\0');
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.c_str();
}

bool CopyNative(const std::string& from, const std::string& to) {
  detail::TUniqueFd source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (source.get() < 0 || ::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  detail::TUniqueFd target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777));
  if (target.get() < 0) return false;
  bool ok = detail::CopyContent(source.get(), target.get(), st.st_size) == CopyResult::kCopied;
  // The copy keeps the file's date, so putting it back restores that too.
  timespec times[2] = {st.st_atim, st.st_mtim};
  ok = ok && ::futimens(target.get(), times) == 0;
  ok = target.Close() && ok;
  if (!ok) ::unlink(to.c_str());
  return ok;
}

}  // namespace

TFileStamp StampOf(const std::string& native) {
  TFileStamp stamp;
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return stamp;
  return StampFromStat(st);
}

// lstat answers the device with the rest.
TFileStamp StampOfFileIn(const std::string& native, const TFileStamp&) { return StampOf(native); }

std::string FullNativeName(const std::string& native) {
  std::string full = !native.empty() && native[0] == '/' ? native : detail::JoinNative(CurrentFolder(), native);
  // "." and "name/.." are dropped by the letter, as Windows reads names, so
  // one place has one name in the journal. Mostly there is nothing to drop.
  bool plain = !full.empty() && full[0] == '/' && (full.size() == 1 || full.back() != '/') &&
               full.find("/.") == std::string::npos && full.find("//") == std::string::npos;
  if (plain) return full;
  std::string normal;
  normal.reserve(full.size());
  size_t start = 1;
  while (start <= full.size()) {
    size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    std::string_view part(full.data() + start, end - start);
    if (part == "..") {
      normal.resize(std::min(normal.size(), normal.rfind('/')));  // drops the last component, if any
    } else if (!part.empty() && part != ".") {
      normal += '/';
      normal.append(part);
    }
    start = end + 1;
  }
  return normal.empty() ? "/" : normal;
}

std::string WrittenFile(const std::string& native) {
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return native;
  char* real = ::realpath(native.c_str(), nullptr);
  if (!real) return native;  // a dangling link: the write fails or creates the target; the name is what is known
  std::string target = real;
  std::free(real);
  return target;
}

std::string FullNativePath(std::string_view cp1250Path) { return FullNativeName(NativePath(cp1250Path)); }

TKeepResult KeepContentAs(const std::string& native, const std::string& keptNative) {
  if (::link(native.c_str(), keptNative.c_str()) == 0) return TKeepResult::kLinked;
  // A file system without hard links (or another one) gets a copy.
  if (errno == EEXIST) return TKeepResult::kFailed;
  return CopyNative(native, keptNative) ? TKeepResult::kCopied : TKeepResult::kFailed;
}

bool DeleteFileNative(const std::string& native) { return ::unlink(native.c_str()) == 0; }
bool MakeFolderNative(const std::string& native) { return ::mkdir(native.c_str(), 0777) == 0; }
bool FolderIsEmpty(const std::string& native) {
  DIR* dir = ::opendir(native.c_str());
  if (!dir) return false;
  bool empty = true;
  while (dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  ::closedir(dir);
  return empty;
}

bool ReadNativeFile(const std::string& native, int64_t maxSize, std::string& content) {
  detail::TUniqueFd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxSize) return false;
  content.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < content.size()) {
    ssize_t n = ::read(fd.get(), content.data() + got, content.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  content.resize(got);
  return true;
}

std::string UtcTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

void KillProcessNow() {
  ::kill(::getpid(), SIGKILL);
  ::_exit(137);
}

std::unique_ptr<TAppendFile> TAppendFile::Open(const std::string& native) {
  int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::unique_ptr<TAppendFile>(new TAppendFile(fd));
}

TAppendFile::~TAppendFile() { ::close(fd_); }

bool TAppendFile::Append(std::string_view text) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return false;
  if (WriteAll(fd_, text)) return true;
  // Part of the text may have been written (a full disk): it is cut away again.
  int err = errno;
  while (::ftruncate(fd_, st.st_size) != 0 && errno == EINTR) {
  }
  errno = err;
  return false;
}

bool TAppendFile::CutTo(int64_t length) { return ::ftruncate(fd_, static_cast<off_t>(length)) == 0; }

bool TAppendFile::Sync() { return ::fdatasync(fd_) == 0; }

}  // namespace fsys
