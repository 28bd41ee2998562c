#pragma once
// A file's last-write time, in local time.

#include <memory>
#include <string_view>

#include "base/RegionalDates.h"
#include "os/NativeHandle.h"

namespace fsys {

// A file opened to read or set its last-write time; other programs stay free
// to read and write it. Closed by the destructor.
class TDatedFile {
 public:
  // nullptr when the file cannot be opened: missing, closed to us, not a
  // regular file (a folder), or, for writing, read-only.
  static std::unique_ptr<TDatedFile> OpenForReading(std::string_view cp1250Path);
  static std::unique_ptr<TDatedFile> OpenForWriting(std::string_view cp1250Path);
  ~TDatedFile();
  TDatedFile(const TDatedFile&) = delete;
  TDatedFile& operator=(const TDatedFile&) = delete;

  // The last-write time in local time, cut down to the whole second.
  bool LastWriteTime(regional::TDateTimeParts& local) const;
  // Sets the last-write time from a local time; the access time stays. A
  // local time that occurs twice (the hour repeated when summer time ends)
  // is taken as the earlier moment. False when the system refuses.
  bool SetLastWriteTime(const regional::TDateTimeParts& local);

 private:
  explicit TDatedFile(TNativeHandle fd) : handle_(fd) {}
  static std::unique_ptr<TDatedFile> Open(std::string_view cp1250Path, bool forWriting);
  TNativeHandle handle_;
};

}  // namespace fsys
