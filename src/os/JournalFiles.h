#pragma once
// What the install journal needs from the file system: file stamps, hard
// links, renames, exact modification times and an append-only log file. All
// names here are full native names (what NativePath gives, made absolute).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "os/NativeHandle.h"

namespace fsys {

// What tells a file's state apart cheaply: a change of content or date, or a
// replacement by another file, changes the stamp.
struct TFileStamp {
  bool exists = false;
  bool isFolder = false;
  bool isLink = false;  // a symbolic link
  int64_t size = 0;
  int64_t modifiedNs = 0;  // nanoseconds since 1970-01-01 UTC
  uint64_t volumeId = 0;
  uint64_t fileId = 0;

  bool SameFileAs(const TFileStamp& other) const {
    return exists && other.exists && volumeId == other.volumeId && fileId == other.fileId;
  }
};

// The stamp of the entry itself (a symbolic link is not followed).
TFileStamp StampOf(const std::string& native);

// A script name resolved as every file command resolves it, made absolute
// from the current folder.
std::string FullNativePath(std::string_view cp1250Path);
// The file a write through the name reaches: where writes go through
// symbolic links (POSIX) a link's final target (as a full name), else the
// name itself.
std::string WrittenFile(const std::string& native);
// A native name made absolute from the current folder.
std::string FullNativeName(const std::string& native);

// Keeps the file's present content under a second name: a hard link where the
// file system allows one (no data is copied), else a copy.
enum class TKeepResult { kLinked, kCopied, kFailed };
TKeepResult KeepContentAs(const std::string& native, const std::string& keptNative);

// Renames, replacing an existing file at the new name.
bool MoveReplacing(const std::string& fromNative, const std::string& toNative);
// Renames only if the new name is free.
bool MoveIfFree(const std::string& fromNative, const std::string& toNative);
bool DeleteFileNative(const std::string& native);
bool MakeFolderNative(const std::string& native);
bool RemoveEmptyFolderNative(const std::string& native);
bool FolderIsEmpty(const std::string& native);
// Removes a folder and the files directly in it (the journal's backups).
void RemoveFlatFolder(const std::string& native);
// Sets the modification time exactly; the access time stays.
bool SetModifiedNs(const std::string& native, int64_t modifiedNs);

// The whole file; false when it cannot be read or is longer than maxSize.
bool ReadNativeFile(const std::string& native, int64_t maxSize, std::string& content);

// The present time as "YYYY-MM-DD hh:mm:ss UTC".
std::string UtcTimeText();

// Ends the process at once, as a kill would: no clean-up runs.
[[noreturn]] void KillProcessNow();

// A log file only ever appended to. Each Append reaches the system in one
// write, so a crash or kill of the process leaves whole lines; Sync also
// pushes them to the disk.
class TAppendFile {
 public:
  // nullptr when the file can be neither opened nor created.
  static std::unique_ptr<TAppendFile> Open(const std::string& native);
  ~TAppendFile();
  TAppendFile(const TAppendFile&) = delete;
  TAppendFile& operator=(const TAppendFile&) = delete;

  bool Append(std::string_view text);
  bool Sync();

 private:
  explicit TAppendFile(TNativeHandle file) : fd_(file) {}
  TNativeHandle fd_;
};

}  // namespace fsys
