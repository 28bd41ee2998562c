#pragma once
// What the install journal needs from the file system: file stamps, hard
// links, renames, exact modification times and an append-only log file. All
// names here are full native names (what NativePath gives, made absolute).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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
// The same for a file in the folder whose stamp (as ReachedStampOf gives it)
// the caller holds: a file lies on its folder's volume, so the volume is not
// asked for again (Wine asks its mount manager, about 2 ms each time).
TFileStamp StampOfFileIn(const std::string& native, const TFileStamp& folder);
// The stamp of what the name leads to, links followed: the folder a change
// is made in, as the system reaches it.
TFileStamp ReachedStampOf(const std::string& native);
// A full native name cut into its folder and its last name.
void SplitNativeName(const std::string& native, std::string& folder, std::string& name);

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
// file system allows one (no data is copied), else a copy with the file's
// date and permissions.
enum class TKeepResult { kLinked, kCopied, kFailed };
TKeepResult KeepContentAs(const std::string& native, const std::string& keptNative);

bool DeleteFileNative(const std::string& native);
bool MakeFolderNative(const std::string& native);
bool FolderIsEmpty(const std::string& native);

// The whole file; false when it cannot be read or is longer than maxSize.
bool ReadNativeFile(const std::string& native, int64_t maxSize, std::string& content);

// The present time as "YYYY-MM-DD hh:mm:ss UTC".
std::string UtcTimeText();

// Ends the process at once, as a kill would: no clean-up runs.
[[noreturn]] void KillProcessNow();

// Who besides the user running the program and the system's administrators
// could change the file or folder, or replace it through a folder above it:
// "" when nobody, else who (a user, a group, everyone) and through which
// name, for an error message (UTF-8).
std::string OthersWhoCanChange(const std::string& native);

// A folder the journal's undo works in, held open while it works, so its
// entries are reached in the folder that was checked, whatever happens to
// the names above it. Entries are named by their last name alone and are
// never followed when they are links.
class TUndoFolder {
 public:
  // nullptr when the name leads to no folder that can be opened. With
  // refuseLink, a name that is itself a link (symbolic link, junction, mount
  // point) is refused too.
  static std::unique_ptr<TUndoFolder> Open(const std::string& native, bool refuseLink);
  ~TUndoFolder();
  TUndoFolder(const TUndoFolder&) = delete;
  TUndoFolder& operator=(const TUndoFolder&) = delete;

  // The folder's own stamp, taken from the open folder.
  const TFileStamp& Stamp() const { return stamp_; }
  const std::string& Native() const { return native_; }
  std::string NativeOf(const std::string& name) const;

  TFileStamp StampOf(const std::string& name) const;
  bool RemoveFile(const std::string& name);
  bool MakeFolder(const std::string& name);
  bool RemoveEmptyFolder(const std::string& name);
  bool SetModifiedNs(const std::string& name, int64_t modifiedNs);
  // Renames an entry of another held folder (or this one) to a name here.
  bool MoveHere(TUndoFolder& from, const std::string& fromName, const std::string& name, bool replace);
  // Copies a file of another held folder to a name here, through a
  // TReplacingFile (the name is replaced only when the copy is complete),
  // with the file's date and permissions.
  bool CopyHere(TUndoFolder& from, const std::string& fromName, const std::string& name);
  // Removes the files directly in the folder, then the folder.
  void RemoveWithFiles();

 private:
  TUndoFolder(TNativeHandle handle, std::string native, TFileStamp stamp)
      : handle_(handle), native_(std::move(native)), stamp_(stamp) {}
  TNativeHandle handle_;
  std::string native_;
  TFileStamp stamp_;
};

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

  // Appends the text; an append that fails part-way (a full disk) cuts the
  // file back to its length before, so it never ends in part of a text.
  bool Append(std::string_view text);
  bool Sync();
  // Cuts the file to the length (a torn last line away before appending).
  bool CutTo(int64_t length);

 private:
  explicit TAppendFile(TNativeHandle file) : fd_(file) {}
  TNativeHandle fd_;
};

}  // namespace fsys
