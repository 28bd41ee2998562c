/*
 * Maps the scripts' Windows-style ANSI names onto POSIX calls. Most functions first pass the name
 * through NativePath, which converts it to UTF-8 with "/" separators and fixes the letter case of
 * components that do not exist as written, using the sorted listings of ListDirectory. FindEntries
 * builds the Windows-style search on the same listings and on WildcardMatch, and FileExists judges
 * only its first result. TInputFile reads by position, and TReplacingFile writes a hidden
 * temporary file beside its target that Commit renames over it; until Commit succeeds, the
 * destructor deletes that file.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/ScriptError.h"
#include "engine/Text.h"
#include "platform/CodePage.h"

namespace fsys {

// Several errno values share one Windows code, so a missing middle component (ENOTDIR) and a name
// that is too long give the same script text.
int ErrnoToWinError(int err) {
  switch (err) {
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kErrorPathNotFound;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY: return kErrorAccessDenied;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EROFS: return kErrorWriteProtect;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case EEXIST: return kErrorAlreadyExists;
    default: return err;
  }
}

namespace {


bool LExists(const std::string& native) {
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0;
}

// Every entry name of a folder (native, UTF-8), "." and ".." excluded.
bool ListDirectory(const std::string& nativeDir, std::vector<std::string>& names) {
  // An empty folder name stands for the current folder, as JoinNative leaves relative names bare.
  DIR* dir = ::opendir(nativeDir.empty() ? "." : nativeDir.c_str());
  if (!dir) return false;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  // Byte order of the UTF-8 names, so "README" sorts before "readme" and wins when both match a
  // name case-insensitively.
  std::sort(names.begin(), names.end());
  return true;
}

std::string JoinNative(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The native folder and the ANSI last component of a script name.
void SplitLast(std::string_view ansiPath, std::string& ansiDir, std::string& ansiName) {
  // The separator stays on the folder part: "a\b\*.txt" gives "a\b\" and "*.txt", while "x.txt"
  // gives an empty folder.
  size_t cut = ansiPath.find_last_of("\\/");
  if (cut == std::string_view::npos) {
    ansiDir.clear();
    ansiName = std::string(ansiPath);
  } else {
    ansiDir = std::string(ansiPath.substr(0, cut + 1));
    ansiName = std::string(ansiPath.substr(cut + 1));
  }
}

}  // namespace

void ForgetDirectoryListing(const std::string&) {}

std::string NativePath(std::string_view ansiPath) {
  std::string plain = codepage::AnsiToUtf8(ansiPath);
  for (char& c : plain)
    if (c == '\\') c = '/';
  if (plain.empty() || LExists(plain)) return plain;

  // Walk the components, fixing the letter case of each that does not exist as written.
  std::string resolved = plain[0] == '/' ? "/" : "";
  // Once a component is not found in any letter case, later components cannot be listed and are
  // kept as written.
  bool parentExists = true;
  size_t pos = 0;
  while (pos < plain.size()) {
    size_t next = plain.find('/', pos);
    if (next == std::string::npos) next = plain.size();
    std::string part = plain.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    std::string candidate = JoinNative(resolved, part);
    // Dot components are kept without a lookup. Example: "Data\Readme.TXT" with folder "data"
    // holding "readme.txt": the listing of "." turns "Data" into "data", then the listing of
    // "data" turns "Readme.TXT" into "readme.txt", giving "data/readme.txt".
    if (parentExists && part != "." && part != ".." && !LExists(candidate)) {
      std::vector<std::string> names;
      std::string found;
      if (ListDirectory(resolved, names)) {
        std::string ansiPart = codepage::Utf8ToAnsi(part);
        for (const std::string& n : names)
          if (text::SameTextAnsi(codepage::Utf8ToAnsi(n), ansiPart)) {
            found = n;
            break;
          }
      }
      if (found.empty())
        parentExists = false;
      else
        candidate = JoinNative(resolved, found);
    }
    resolved = candidate;
  }
  // A trailing separator in the input is kept; TReplacingFile::Create relies on it to refuse a
  // folder-style target name.
  if (plain.back() == '/' && (resolved.empty() || resolved.back() != '/')) resolved += '/';
  return resolved;
}

bool DirectoryExists(std::string_view ansiPath) {
  if (ansiPath.empty()) return false;
  struct stat st;
  return ::stat(NativePath(ansiPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // "*.*" matches every name, names with no dot included.
  if (pattern == "*.*") pattern = "*";
  // Iterative glob with backtracking on the last "*".
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || text::UpperAnsiChar(pattern[p]) == text::UpperAnsiChar(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // After a mismatch, the last "*" takes one more character and matching resumes after it:
      // "a*c" against "abcc" first lets the star take "b", is left with a "c" over, so the star
      // takes "bc" and the match succeeds.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<FoundEntry> FindEntries(std::string_view ansiPattern) {
  std::vector<FoundEntry> found;
  std::string ansiDir, ansiName;
  SplitLast(ansiPattern, ansiDir, ansiName);
  if (ansiName.empty()) return found;
  std::string nativeDir = ansiDir.empty() ? std::string() : NativePath(ansiDir);
  std::vector<std::string> names;
  if (!ListDirectory(nativeDir, names)) return found;
  bool wild = ansiName.find_first_of("*?") != std::string::npos;
  auto consider = [&](const std::string& native) {
    std::string ansi = codepage::Utf8ToAnsi(native);
    bool match = wild ? WildcardMatch(ansiName, ansi) : text::SameTextAnsi(ansiName, ansi);
    if (!match) return;
    struct stat st;
    bool isDir = ::stat(JoinNative(nativeDir, native).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    found.push_back({ansi, isDir});
  };
  // A folder's own entries: every folder but the root has them.
  if (wild && NativePath(ansiDir) != "/") {
    // Added before the sorted names so they come first; an empty folder part resolves to "", which
    // counts as a non-root folder.
    for (const char* dot : {".", ".."})
      if (WildcardMatch(ansiName, dot)) found.push_back({dot, true});
  }
  if (wild) {
    for (const std::string& n : names) consider(n);
  } else {
    // An exact name first, as the system finds it without searching.
    std::string exact = codepage::AnsiToUtf8(ansiName);
    // A non-wild name gives at most one entry: the exact name when listed, else the first
    // case-insensitive match in byte order.
    if (std::find(names.begin(), names.end(), exact) != names.end())
      consider(exact);
    else
      for (const std::string& n : names) {
        consider(n);
        if (!found.empty()) break;
      }
  }
  return found;
}

bool FileExists(std::string_view ansiPath) {
  std::vector<FoundEntry> entries = FindEntries(ansiPath);
  // Only the first entry decides: for a wildcard that matches "." such as "*", that entry is the
  // folder itself, so the result is false outside the root.
  return !entries.empty() && !entries.front().isDirectory;
}

int SetCurrentDir(std::string_view ansiPath) {
  std::string native = NativePath(ansiPath);
  if (native.empty()) return kErrorFileNotFound;
  if (::chdir(native.c_str()) != 0) {
    int err = errno;
    // A missing folder whose parent is missing too is a bad path, as Windows says.
    if (err == ENOENT) {
      // The parent is the text before the last "/"; for "x" or "/x" it is empty, and the plain
      // ENOENT mapping gives kErrorFileNotFound.
      std::string parent = native.substr(0, native.find_last_of('/') == std::string::npos ? 0 : native.find_last_of('/'));
      struct stat st;
      if (!parent.empty() && ::stat(parent.c_str(), &st) != 0) return kErrorPathNotFound;
    }
    return ErrnoToWinError(err);
  }
  return 0;
}

std::string GetCurrentDir() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return std::string();
  return codepage::Utf8ToAnsi(buf);
}

std::string ReadWholeFile(std::string_view ansiPath) {
  std::unique_ptr<TInputFile> file = TInputFile::Open(ansiPath);
  if (!file) throw ScriptError("Cannot open file " + std::string(ansiPath));
  std::string data;
  // Read in 64 KiB pieces until a read returns nothing, so the result does not depend on a size
  // taken beforehand.
  char buf[65536];
  int64_t offset = 0;
  for (;;) {
    int64_t got = file->ReadAt(offset, buf, sizeof buf);
    if (got < 0) throw ScriptError("Stream read error");
    if (got == 0) break;
    data.append(buf, static_cast<size_t>(got));
    offset += got;
  }
  return data;
}

bool SameFile(std::string_view ansiA, std::string_view ansiB) {
  struct stat a, b;
  if (::stat(NativePath(ansiA).c_str(), &a) != 0 || ::stat(NativePath(ansiB).c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// ---- TInputFile

std::unique_ptr<TInputFile> TInputFile::Open(std::string_view ansiPath) {
  if (ansiPath.empty()) return nullptr;
  int fd = ::open(NativePath(ansiPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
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
  // pread may return fewer bytes than asked; the loop goes on until size bytes arrive, the file
  // ends or an error other than EINTR occurs.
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

std::unique_ptr<TReplacingFile> TReplacingFile::Create(std::string_view ansiTarget) {
  if (ansiTarget.empty()) return nullptr;
  std::string target = NativePath(ansiTarget);
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
  if (!target.empty() && target.back() == '/') return nullptr;
  size_t slash = target.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // The temporary file sits in the target's folder, so rename stays within one file system;
  // mkstemp replaces the six X's with a unique suffix, e.g. "dir/out.dat" gives
  // "dir/.out.dat.partial-" plus six characters.
  std::string temp = dir + "." + base + ".partial-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return nullptr;
  // mkstemp makes the file private; a new file gets the usual permissions.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  // The mode is 0666 less the umask, e.g. 0644 under umask 022; the umask can only be read by
  // setting it, hence the set-and-restore.
  return std::unique_ptr<TReplacingFile>(new TReplacingFile(fd, temp, target));
}

TReplacingFile::~TReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  // fd_ is -1 once Commit took the handle, so it is never closed twice; a failed Commit leaves
  // committed_ false, so its temporary file is removed too.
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

// True only when the position lands exactly on offset; lseek returns -1 on error.
bool TReplacingFile::Seek(int64_t offset) { return ::lseek(fd_, offset, SEEK_SET) == offset; }

bool TReplacingFile::Commit() {
  if (committed_) return true;
  int fd = fd_;
  // Cleared before closing, so the handle is not closed again whether or not close reports an
  // error.
  fd_ = -1;
  if (::close(fd) != 0) return false;
  // rename replaces an existing target in one step, so readers see either the old file or the
  // complete new one.
  if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) return false;
  committed_ = true;
  return true;
}

}  // namespace fsys
