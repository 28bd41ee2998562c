#include "os/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "base/CodePage.h"
#include "base/ScriptError.h"
#include "base/Text.h"
#include "os/FileRefusals.h"
#include "os/posix/DirectoryCache.h"
#include "os/posix/NativeNames.h"
#include "os/posix/SystemErrors.h"

namespace fsys {

int ErrnoToWinError(int err) {
  switch (err) {
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return kErrorPathNotFound;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return kErrorAccessDenied;
    case ENOSPC:
    case EDQUOT: return kIoErrorDiskFull;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EBUSY: return kErrorSharingViolation;
    case EIO: return kErrorIoDevice;
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ESTALE: return kErrorBadNetPath;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case EEXIST: return kErrorAlreadyExists;
    default:
      // A number that has a text of its own would name the wrong cause.
      for (int named : {2, 3, 4, 5, 100, 101, 106})
        if (err == named) return kErrorGenFailure;
      return err;
  }
}

namespace {

using detail::JoinNative;
using detail::SplitNative;

bool LExists(const std::string& native) {
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0;
}

// Every entry name of a folder (native, UTF-8), "." and ".." excluded, in name order.
bool ListDirectory(const std::string& nativeDir, std::vector<std::string>& names) {
  DIR* dir = ::opendir(nativeDir.empty() ? "." : nativeDir.c_str());
  if (!dir) return false;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

// The folder part (with its separator) and the Windows-1250 last component of a script name.
void SplitLast(std::string_view cp1250Path, std::string& cp1250Dir, std::string& cp1250Name) {
  size_t cut = cp1250Path.find_last_of("\\/");
  if (cut == std::string_view::npos) {
    cp1250Dir.clear();
    cp1250Name = std::string(cp1250Path);
  } else {
    cp1250Dir = std::string(cp1250Path.substr(0, cut + 1));
    cp1250Name = std::string(cp1250Path.substr(cut + 1));
  }
}

// Windows drops the blanks and dots that end a name, so "a.txt " is a.txt.
void DropTrailingBlanksAndDots(std::string& plain) {
  if (plain.empty() || plain.back() == '/') return;
  size_t slash = plain.find_last_of('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string_view last(plain.data() + start, plain.size() - start);
  if (last == "." || last == "..") return;
  size_t end = plain.size();
  while (end > start && (plain[end - 1] == ' ' || plain[end - 1] == '.')) --end;
  plain.resize(end);
}

bool IsDirectory(const std::string& native) {
  struct stat st;
  return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// NativePath's work. missing: whether the look-up found that nothing has the name.
std::string ResolveNative(std::string_view cp1250Path, bool& missing) {
  missing = false;
  std::string plain = codepage::Cp1250ToUtf8(cp1250Path);
  for (char& c : plain)
    if (c == '\\') c = '/';
  DropTrailingBlanksAndDots(plain);
  if (plain.empty() || LExists(plain)) return plain;

  // Mostly only the last component is new or differs in case.
  std::string dir, name;
  SplitNative(plain, dir, name);
  if (!dir.empty() && !name.empty() && name != "." && name != ".." && LExists(dir)) {
    std::string found = detail::FindEntryIgnoringCase(dir, codepage::Utf8ToCp1250(name));
    missing = found.empty();
    return found.empty() ? plain : dir + found;
  }

  // Walk the components, fixing the letter case of each that does not exist as written.
  std::string resolved = plain[0] == '/' ? "/" : "";
  bool parentExists = true;
  size_t pos = 0;
  while (pos < plain.size()) {
    size_t next = plain.find('/', pos);
    if (next == std::string::npos) next = plain.size();
    std::string part = plain.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    std::string candidate = JoinNative(resolved, part);
    if (parentExists && part != "." && part != ".." && !LExists(candidate)) {
      std::string found = detail::FindEntryIgnoringCase(resolved, codepage::Utf8ToCp1250(part));
      if (found.empty())
        parentExists = false;
      else
        candidate = JoinNative(resolved, found);
    }
    resolved = candidate;
  }
  if (plain.back() == '/' && (resolved.empty() || resolved.back() != '/')) resolved += '/';
  // A component found nowhere: nothing below it exists either.
  missing = !parentExists;
  return resolved;
}

}  // namespace

// POSIX keeps no short names: a name the code page cannot hold is refused,
// naming its first such folder.
std::string ScriptNameOfNative(std::string_view native) {
  std::string script = codepage::Utf8ToCp1250(native);
  if (codepage::Cp1250ToUtf8(script) == native) return script;
  size_t end = 0;
  while (end < native.size()) {
    size_t cut = native.find('/', end);
    if (cut == std::string_view::npos) cut = native.size();
    std::string_view upTo = native.substr(0, cut);
    if (codepage::Cp1250ToUtf8(codepage::Utf8ToCp1250(upTo)) != upTo) {
      end = cut;
      break;
    }
    end = cut + 1;
  }
  throw ScriptError(UnwritableNameText(codepage::Utf8ToCp1250(native.substr(0, end))));
}

std::string NativePath(std::string_view cp1250Path) {
  bool missing;
  return ResolveNative(cp1250Path, missing);
}

TResolvedPath::TResolvedPath(std::string_view cp1250Path) { native_ = ResolveNative(cp1250Path, knownMissing_); }

bool DirectoryExists(std::string_view cp1250Path) {
  if (cp1250Path.empty()) return false;
  return IsDirectory(NativePath(cp1250Path));
}

std::vector<FoundEntry> FindEntries(std::string_view cp1250Pattern) {
  std::vector<FoundEntry> found;
  std::string cp1250Dir, cp1250Name;
  SplitLast(cp1250Pattern, cp1250Dir, cp1250Name);
  if (cp1250Name.empty()) return found;
  std::string nativeDir = cp1250Dir.empty() ? std::string() : NativePath(cp1250Dir);
  std::vector<std::string> names;
  if (!ListDirectory(nativeDir, names)) return found;
  bool wild = cp1250Name.find_first_of("*?") != std::string::npos;
  auto consider = [&](const std::string& native) {
    std::string cp1250 = codepage::Utf8ToCp1250(native);
    bool match = wild ? WildcardMatch(cp1250Name, cp1250) : text::SameTextCp1250(cp1250Name, cp1250);
    if (match) found.push_back({cp1250, IsDirectory(JoinNative(nativeDir, native))});
  };
  // A folder's own entries: every folder but the root has them.
  if (wild && NativePath(cp1250Dir) != "/") {
    for (const char* dot : {".", ".."})
      if (WildcardMatch(cp1250Name, dot)) found.push_back({dot, true});
  }
  if (wild) {
    for (const std::string& n : names) consider(n);
  } else {
    // An exact name first, as the system finds it without searching.
    std::string exact = codepage::Cp1250ToUtf8(cp1250Name);
    if (std::binary_search(names.begin(), names.end(), exact))
      consider(exact);
    else
      for (const std::string& n : names) {
        consider(n);
        if (!found.empty()) break;
      }
  }
  return found;
}

bool FileExists(std::string_view cp1250Path) {
  std::vector<FoundEntry> entries = FindEntries(cp1250Path);
  return !entries.empty() && !entries.front().isDirectory;
}

int SetCurrentDir(std::string_view cp1250Path) {
  std::string native = NativePath(cp1250Path);
  if (native.empty()) return kErrorFileNotFound;
  if (::chdir(native.c_str()) == 0) return 0;
  int err = errno;
  std::string dir, name;
  SplitNative(native, dir, name);
  // A missing folder whose parent is missing too is a bad path, as Windows says.
  if (err == ENOENT && !dir.empty() && !IsDirectory(dir)) return kErrorPathNotFound;
  // An existing file is not a folder name.
  if (err == ENOTDIR && !name.empty() && !IsDirectory(native) && IsDirectory(detail::DirOrDot(dir)))
    return kErrorDirectoryName;
  return ErrnoToWinError(err);
}

int MakeFolder(std::string_view cp1250Path) {
  std::string native = NativePath(cp1250Path);
  if (native.empty()) return kErrorPathNotFound;
  if (::mkdir(native.c_str(), 0777) == 0) return 0;
  // Only a missing parent makes mkdir say "no such entry".
  if (errno == ENOENT) return kErrorPathNotFound;
  return ErrnoToWinError(errno);
}

bool RemoveFolder(std::string_view cp1250Path) {
  std::string native = NativePath(cp1250Path);
  return !native.empty() && ::rmdir(native.c_str()) == 0;
}

bool RemoveFile(std::string_view cp1250Path) {
  std::string native = NativePath(cp1250Path);
  struct stat st;
  if (native.empty() || ::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(native.c_str()) == 0;
}

}  // namespace fsys
