#pragma once
// The install journal: the commands tell it about each change before they make
// it, and it writes one record a line to its file (see JournalRecord.h), so a
// run that stops at any moment leaves a journal of what may have happened.
// Replaced and deleted files are kept in the folder "<journal>.backup" beside
// it, as hard links where the file system allows (so no content is copied).
//
// The file is opened by the first change and appended to; an existing journal
// is continued, so runs stack. Close() ends the run's part; the next change
// opens the file again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "journal/JournalRecord.h"
#include "os/FileSystem.h"
#include "os/JournalFiles.h"
#include "os/Registry.h"

// Test hook, compiled into test builds only (SETUP_TEST_HOOKS): with
// SETUP_JOURNAL_KILL_AFTER=N in the environment, the process kills itself
// right after writing its N-th journal record (recording and undo count
// alike), as a crash at that moment would stop it. Elsewhere it does nothing.
class TKillHook {
 public:
  TKillHook();
  void Written(int64_t records);

 private:
  int64_t after_ = -1;
  int64_t written_ = 0;
};

class TInstallJournal {
 public:
  // nativePath: the journal's full native name.
  explicit TInstallJournal(std::string nativePath);
  ~TInstallJournal();
  TInstallJournal(const TInstallJournal&) = delete;
  TInstallJournal& operator=(const TInstallJournal&) = delete;

  const std::string& Path() const { return path_; }
  std::string BackupFolder() const { return BackupFolderOf(path_); }
  static std::string BackupFolderOf(const std::string& journalPath) { return journalPath + ".backup"; }

  // ---- before each change; every one raises a ScriptError when the journal
  // cannot be written, so the change is not made unrecorded.
  void BeforeMakeFolder(std::string_view cp1250Path);
  void BeforeRemoveFolder(std::string_view cp1250Path);
  // A file about to be written whole (CP, PATCH2TLK); an existing one is kept
  // as a backup first. Returns the record's number for AfterWriteFile. The
  // name comes resolved, as the write itself gets it, so thousands of copies
  // do not pay for the look-up twice.
  int64_t BeforeWriteFile(const fsys::TResolvedPath& path);
  void AfterWriteFile(int64_t record, const fsys::TResolvedPath& path);
  void BeforeRemoveFile(std::string_view cp1250Path);
  void BeforeMove(std::string_view cp1250Old, std::string_view cp1250New);
  int64_t BeforeSetDate(std::string_view cp1250Path);
  void AfterSetDate(int64_t record, std::string_view cp1250Path);
  // The registry is the one the command changes, on the root it selected.
  void BeforeRegistryWrite(TRegistry& registry, const std::string& keyPath, const std::string& valueName,
                           const std::string& value);
  void BeforeRegistryKeyDelete(TRegistry& registry, const std::string& keyPath);
  void BeforeExec(const std::string& cp1250File, const std::string& cp1250Parameters);

  // An outermost section starts: SectionStart() then names its first record.
  void StartSection() { sectionStart_ = 0; }
  // The first record written since StartSection; 0 when none was.
  int64_t SectionStart() const { return sectionStart_; }
  // Flushes the journal to the disk and closes it.
  void Close();

 private:
  // Writes the record, after any deferred ones; a deferred record waits for
  // the next write or Close().
  int64_t Write(TJournalRecord record, bool sync, bool deferred = false);
  void ReadState();
  void EnsureOpen();
  [[noreturn]] void Fail(const std::string& what) const;
  std::string KeepBackup(const std::string& native, int64_t number, std::string& folderId);
  // The identity of the folder the named entry is in, as the system reaches it.
  std::string FolderIdOf(const std::string& native);

  std::string path_;
  std::unique_ptr<fsys::TAppendFile> file_;
  int64_t nextNumber_ = 1;
  std::string lastCheck_;
  bool read_ = false;
  int64_t wholeLength_ = -1;  // where a torn last line starts, to cut it away; -1 when whole
  struct TLastFolder {
    std::string name;
    fsys::TFileStamp stamp;
    std::string id;
  } lastFolder_;  // the last folder looked up, its stamp and identity
  TKillHook killHook_;
  int64_t sectionStart_ = 0;
  std::string pending_;  // deferred lines
  int64_t pendingCount_ = 0;
  std::pair<int64_t, std::string> pendingWrite_;  // the last write's record and full name
};

// The stamp fields of a record: size, date to the nanosecond, file identity.
// They tell a file the installer wrote from any later one: a file replaced by
// another (as installers and editors save) has a new identity, a file written
// in place a new date. A content hash would need every file read back, which
// costs more than the rest of the journal together.
void AddStamp(TJournalRecord& record, const std::string& native);
// A file's identity as written in records ("volume:file").
std::string IdOf(const fsys::TFileStamp& stamp);
// True when the file still is what the record's stamp fields describe.
bool MatchesStamp(const TJournalRecord& record, const std::string& native);
