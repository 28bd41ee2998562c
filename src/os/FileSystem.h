#pragma once
// The file system as the scripts see it: Windows-style names ("\" or "/"
// between components, letter case ignored where the exact name does not
// exist), Windows-1250 names inside the program, native names outside.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os/NativeHandle.h"

namespace fsys {

// Codes of the I/O error. Most are Windows system error codes; the few with a
// text of their own (2, 3, 4, 5, 101) are what the scripts mostly meet.
enum WinError : int {
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,  // "Invalid filename"
  kErrorTooManyOpenFiles = 4,
  kErrorAccessDenied = 5,
  kErrorNotEnoughMemory = 8,
  kErrorGenFailure = 31,
  kErrorSharingViolation = 32,
  kErrorLockViolation = 33,
  kErrorBadNetPath = 53,
  kIoErrorDiskFull = 101,  // the run-time library's own code, text "Disk full"
  kErrorDirNotEmpty = 145,
  kErrorAlreadyExists = 183,
  kErrorDirectoryName = 267,  // a file named where a folder is expected
  kErrorIoDevice = 1117,
};

// The native (UTF-8) name for a Windows-1250 script name. Separators become "/", and
// each component that does not exist with exactly this letter case is replaced
// by the first existing entry (in name order) that matches it without regard to
// case. As on Windows, blanks and dots that end the last component are dropped
// ("a.txt " and "a.txt." name a.txt), unless the name ends with a separator or
// the component is "." or "..".
std::string NativePath(std::string_view cp1250Path);

// A file's native name, looked up once: a command that hands one script name
// to several calls (the install journal, then the change itself) pays for the
// case-blind look-up once. Good while the command makes no change along the
// name's folders.
class TResolvedPath {
 public:
  explicit TResolvedPath(std::string_view cp1250Path);
  // A native name the program found itself (the journal's, the registry store's).
  static TResolvedPath OfNative(std::string nativePath) {
    TResolvedPath path;
    path.native_ = std::move(nativePath);
    return path;
  }
  const std::string& Native() const { return native_; }
  // True when the look-up itself found that nothing has this name (where the
  // system ignores letter case, nothing is looked up: always false there).
  bool KnownMissing() const { return knownMissing_; }

 private:
  TResolvedPath() = default;
  std::string native_;
  bool knownMissing_ = false;
};

// The scripts' name for a native name the system gave the program (a dialog's
// answer, the program's own folder). Never a name with a character replaced:
// a component Windows-1250 cannot hold takes its short 8.3 form where the
// volume keeps one (it names the same file); where none is, raises a
// ScriptError that names the folder and says what to do.
std::string ScriptNameOfNative(std::string_view native);

bool DirectoryExists(std::string_view cp1250Path);
// True when the first entry a search for the name finds is not a directory
// (so a pattern with wildcards counts too).
bool FileExists(std::string_view cp1250Path);

// Wildcard search, Windows style: "*" and "?" in the last component, letter
// case ignored, hidden entries and "." and ".." included. Returns bare Windows-1250
// names: "." and ".." first, then the rest in name order. A folder that cannot
// be searched gives no names. A name Windows-1250 cannot hold comes as its
// short name, as ScriptNameOfNative says (or raises its error).
struct FoundEntry {
  std::string name;
  bool isDirectory = false;
};
std::vector<FoundEntry> FindEntries(std::string_view cp1250Pattern);
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Current directory; 0 on success, else the code of the I/O error.
int SetCurrentDir(std::string_view cp1250Path);

// Creates exactly one folder, whose parent must exist. 0 on success, else the
// code of the I/O error: a missing parent gives 3, an existing name 183. A
// parent that refuses it to a program without full rights (Windows) raises
// the rights error naming the parent (os/FileRefusals.h).
int MakeFolder(std::string_view cp1250Path);
// Removes an empty folder.
bool RemoveFolder(std::string_view cp1250Path);
// Deletes one file (never a folder).
bool RemoveFile(std::string_view cp1250Path);

// Gives a file or folder a new name, also in another folder. Never replaces
// an existing entry: fails when the new name exists in any letter case. The
// one exception: an entry renamed to its own name in other letter case gets
// that case. A file moves to another file system by copying; a folder does not.
bool RenameNoReplace(std::string_view cp1250Old, std::string_view cp1250New);

// Copies a file's content to a new file or over an existing one. The target
// is written beside its place and moved there only when complete, so a copy
// that fails leaves an existing target as it was. Only the content is copied;
// an existing target keeps its permissions.
enum class CopyResult {
  kCopied,
  kSourceNotOpened,    // missing, a folder, or closed to us; nothing was created
  kTargetNotCreated,   // a folder, the source itself, read-only, or its folder is missing
  kReadFailed,         // the source ended early or could not be read
  kWriteFailed,        // the disk is full or the target could not be written
};
CopyResult CopyFileData(std::string_view cp1250Source, const TResolvedPath& target);
inline CopyResult CopyFileData(std::string_view cp1250Source, std::string_view cp1250Target) {
  return CopyFileData(cp1250Source, TResolvedPath(cp1250Target));
}

// Whole-file read. Raises "Cannot open file %s" or "Stream read error".
std::string ReadWholeFile(std::string_view cp1250Path);

// A file opened for reading. Closed by the destructor.
class TInputFile {
 public:
  // nullptr when the file cannot be opened (only a regular file can be).
  // Where files are opened exclusively (Windows), a file another program holds
  // is tried again for a couple of seconds; still held, it raises the error
  // that names it and its holders (os/FileRefusals.h).
  static std::unique_ptr<TInputFile> Open(std::string_view cp1250Path);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  int64_t Size() const;
  // Reads up to size bytes at the given offset; returns the count read (0 at end), -1 on error.
  int64_t ReadAt(int64_t offset, void* buffer, size_t size) const;
  TNativeHandle NativeHandle() const { return handle_; }

 private:
  explicit TInputFile(TNativeHandle fd) : handle_(fd) {}
  TNativeHandle handle_;
};

// A new file that replaces its target only when complete: content goes to a
// file beside the target (unnamed where the system allows, else hidden),
// Commit() moves it into place. Destroyed without a commit, it leaves the
// target as it was and no file behind.
class TReplacingFile {
 public:
  // nullptr when the target cannot be created: its folder is missing or
  // closed to us, the name is a folder or another non-file, an existing
  // target may not be written (read-only), or it is the file that source
  // (if given) reads, whatever name leads to it. A symbolic link is written
  // through: the file it leads to is replaced. An existing target's
  // permissions carry over to the new file. A folder that refuses a new file
  // while the program runs without full rights raises the rights error
  // naming it (os/FileRefusals.h).
  // Windows looks at an existing target only when the commit meets it, so
  // that a new target costs one look-up of its name: there a refused target
  // fails the commit instead, and TargetRefused() says so. A source given
  // stays open until the commit.
  static std::unique_ptr<TReplacingFile> Create(const TResolvedPath& target, const TInputFile* source = nullptr);
  static std::unique_ptr<TReplacingFile> Create(std::string_view cp1250Target, const TInputFile* source = nullptr) {
    return Create(TResolvedPath(cp1250Target), source);
  }
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  bool Write(const void* data, size_t size);  // at the current position
  bool WriteAt(int64_t offset, const void* data, size_t size);

  // Whether a commit waits for the disk. The installer's copies do not: after
  // a crash such a file may be empty or old, the next install writes it again,
  // and waiting for each would cost more than the copy. The single copies of
  // what no install brings back (the registry store, a journal an undo
  // rewrites) do: the content reaches the disk before it takes the target's
  // place, and the new name after, so a crash leaves the old file or the new.
  enum class TFlush { kLeftToSystem, kToDisk };
  // Moves the complete file into place, replacing an existing target. A
  // target another program holds open is tried again for a couple of seconds
  // (os/FileRefusals.h); still held, the error naming it and its holders is
  // raised, and the target is as it was.
  bool Commit(TFlush flush = TFlush::kLeftToSystem);
  // Moves the complete file into place only if the target does not exist.
  bool CommitNew();
  // After a failed commit: the target was one that Create may refuse.
  bool TargetRefused() const { return targetRefused_; }
  TNativeHandle NativeHandle() const { return handle_; }

 private:
  TReplacingFile(TNativeHandle fd, std::string tempPath, std::string targetPath)
      : handle_(fd), tempPath_(std::move(tempPath)), targetPath_(std::move(targetPath)) {}
  bool Close();
  bool MoveIntoPlace();
  // Closes a file that has just been given the target's free name.
  bool FinishNamedTarget();
  TNativeHandle handle_;
  std::string tempPath_;  // empty while the file has no name
  std::string targetPath_;
  // What the target must not be, checked at the commit (Windows; POSIX checks at the start).
  [[maybe_unused]] const TInputFile* source_ = nullptr;
  bool committed_ = false;
  bool targetRefused_ = false;
};

// Replaces a file, named natively, with the text, through a TReplacingFile
// committed to the disk: the old text stays whole until the new one is.
bool ReplaceNativeFile(const std::string& native, const std::string& content);

}  // namespace fsys
