#pragma once
// The file system as the scripts see it: Windows-style names ("\" or "/"
// between components, letter case ignored where the exact name does not
// exist), ANSI-code-page names inside the program, native names outside.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fsys {

// Windows system error codes that the scripts' error texts are chosen by.
enum WinError : int {
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,
  kErrorTooManyOpenFiles = 4,
  kErrorAccessDenied = 5,
  kErrorNotEnoughMemory = 8,
  kErrorWriteProtect = 19,
  kErrorSharingViolation = 32,
  kErrorDiskFull = 112,
  kErrorDirNotEmpty = 145,
  kErrorAlreadyExists = 183,
};

// Maps an errno value to the Windows-style code of the I/O error. Values with
// no Windows counterpart are returned as they are.
int ErrnoToWinError(int err);

// The native (UTF-8) name for an ANSI script name. Separators become "/", and
// each component that does not exist with exactly this letter case is replaced
// by the first existing entry (in name order) that matches it without regard to case.
std::string NativePath(std::string_view ansiPath);

// Tells the resolver that a directory's contents changed under our own hand.
void ForgetDirectoryListing(const std::string& nativeDir);

bool DirectoryExists(std::string_view ansiPath);
// True when the first entry a search for the name finds is not a directory
// (so a pattern with wildcards counts too).
bool FileExists(std::string_view ansiPath);

// Wildcard search, Windows style: "*" and "?" in the last component, letter
// case ignored, hidden entries and "." and ".." included. Returns bare ANSI
// names: "." and ".." first, then the rest in name order. A folder that cannot
// be searched gives no names.
struct FoundEntry {
  std::string name;
  bool isDirectory = false;
};
std::vector<FoundEntry> FindEntries(std::string_view ansiPattern);
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Current directory; 0 on success, else the Windows-style error code.
int SetCurrentDir(std::string_view ansiPath);
std::string GetCurrentDir();

// Whole-file read. Raises "Cannot open file %s" or "Stream read error".
std::string ReadWholeFile(std::string_view ansiPath);

// True when both names lead to the same existing file.
bool SameFile(std::string_view ansiA, std::string_view ansiB);

// A file opened for reading. Closed by the destructor.
class TInputFile {
 public:
  // nullptr when the file cannot be opened (a folder cannot be).
  static std::unique_ptr<TInputFile> Open(std::string_view ansiPath);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  int64_t Size() const;
  // Reads up to size bytes at the given offset; returns the count read (0 at end), -1 on error.
  int64_t ReadAt(int64_t offset, void* buffer, size_t size) const;
  int NativeHandle() const { return fd_; }

 private:
  explicit TInputFile(int fd) : fd_(fd) {}
  int fd_;
};

// A new file that replaces its target only when complete: content goes to a
// temporary file beside the target, Commit() moves it into place. Destroyed
// without Commit(), it removes the temporary file and the target stays as it was.
class TReplacingFile {
 public:
  // nullptr when the target cannot be created: its folder is missing or
  // closed to us, or the name is a folder.
  static std::unique_ptr<TReplacingFile> Create(std::string_view ansiTarget);
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  bool Write(const void* data, size_t size);  // at the current position
  bool WriteAt(int64_t offset, const void* data, size_t size);
  bool Seek(int64_t offset);
  bool Commit();
  int NativeHandle() const { return fd_; }

 private:
  TReplacingFile(int fd, std::string tempPath, std::string targetPath)
      : fd_(fd), tempPath_(std::move(tempPath)), targetPath_(std::move(targetPath)) {}
  int fd_;
  std::string tempPath_;
  std::string targetPath_;
  bool committed_ = false;
};

}  // namespace fsys
