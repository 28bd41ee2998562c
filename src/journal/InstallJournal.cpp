#include "journal/InstallJournal.h"

#include <cstdlib>

#include "base/ScriptError.h"
#include "base/CodePage.h"

namespace {

const char kKillHook[] = "SETUP_JOURNAL_KILL_AFTER";

}  // namespace

std::string IdOf(const fsys::TFileStamp& stamp) {
  return std::to_string(stamp.volumeId) + ":" + std::to_string(stamp.fileId);
}

void AddStamp(TJournalRecord& record, const fsys::TFileStamp& stamp) {
  record.With("size", std::to_string(stamp.size))
      .With("mtime", std::to_string(stamp.modifiedNs))
      .With("id", IdOf(stamp));
}

bool MatchesStamp(const TJournalRecord& record, const std::string& native) {
  fsys::TFileStamp now = fsys::StampOf(native);
  return now.exists && !now.isFolder && std::to_string(now.size) == record.Get("size") &&
         std::to_string(now.modifiedNs) == record.Get("mtime") && IdOf(now) == record.Get("id");
}

#ifdef SETUP_TEST_HOOKS
TKillHook::TKillHook() {
  if (const char* hook = std::getenv(kKillHook); hook && *hook) after_ = std::atoll(hook);
}

void TKillHook::Written(int64_t records) {
  if (after_ > written_ && after_ <= written_ + records) fsys::KillProcessNow();
  written_ += records;
}
#else
TKillHook::TKillHook() { (void)kKillHook; }
void TKillHook::Written(int64_t) {}
#endif

TInstallJournal::TInstallJournal(std::string nativePath) : path_(std::move(nativePath)) {}

TInstallJournal::~TInstallJournal() { Close(); }

void TInstallJournal::Fail(const std::string& what) const {
  throw ScriptError("Journal " + codepage::Utf8ToCp1250(path_) + " " + what);
}

// Reads where the journal stands: its last number and check value.
void TInstallJournal::ReadState() {
  if (read_) return;
  std::string text;
  if (fsys::StampOf(path_).exists && !fsys::ReadNativeFile(path_, INT64_MAX, text)) Fail("cannot be read");
  try {
    // A last line cut short by a full disk or a power cut is cut away before
    // the next record: its change had not started.
    size_t whole = 0;
    std::vector<TJournalRecord> records = journal::ParseJournal(text, lastCheck_, &whole);
    wholeLength_ = whole < text.size() ? static_cast<int64_t>(whole) : -1;
    nextNumber_ = records.empty() ? 1 : records.back().number + 1;
  } catch (const ScriptError& e) {
    Fail("is damaged (" + e.Message() + ") and was left unchanged");
  }
  read_ = true;
}

// Opens the file for this run's records; the run's first record says when and from where.
void TInstallJournal::EnsureOpen() {
  if (file_) return;
  ReadState();
  file_ = fsys::TAppendFile::Open(path_);
  if (!file_) Fail("cannot be written");
  if (wholeLength_ >= 0) {
    if (!file_->CutTo(wholeLength_)) {
      file_.reset();
      Fail("cannot be written");
    }
    wholeLength_ = -1;
  }
  Write(TJournalRecord{0, "run", {}}.With("time", fsys::UtcTimeText()).With("folder", fsys::FullNativeName(".")),
        false);
}

void TInstallJournal::Close() {
  if (file_) {
    if (!pending_.empty() && file_->Append(pending_)) killHook_.Written(pendingCount_);
    file_->Sync();
  }
  pending_.clear();
  pendingCount_ = 0;
  file_.reset();
  // Another run or an undo may change the file before it is opened again.
  read_ = false;
}

int64_t TInstallJournal::Write(TJournalRecord record, bool sync, bool deferred) {
  EnsureOpen();
  record.number = nextNumber_;
  std::string check;
  journal::AppendLine(pending_, record, lastCheck_, check);
  ++pendingCount_;
  lastCheck_ = std::move(check);
  if (sectionStart_ == 0) sectionStart_ = record.number;
  ++nextNumber_;
  if (!deferred) {
    if (!file_->Append(pending_) || (sync && !file_->Sync())) Fail("cannot be written");
    pending_.clear();
    killHook_.Written(std::exchange(pendingCount_, 0));
  }
  return record.number;
}

std::string TInstallJournal::KeepBackup(const std::string& native, int64_t number, std::string& folderId) {
  std::string folder = BackupFolder();
  fsys::TFileStamp stamp = fsys::StampOf(folder);
  // The backup folder is the installer's own: a link there was put by someone else.
  if (stamp.isLink || (stamp.exists && !stamp.isFolder))
    Fail("cannot keep backups in " + codepage::Utf8ToCp1250(folder) + ": it is not a folder the installer made");
  if (!stamp.exists && !fsys::MakeFolderNative(folder))
    Fail("cannot keep backups in " + codepage::Utf8ToCp1250(folder));
  std::unique_ptr<fsys::TUndoFolder> held = fsys::TUndoFolder::Open(folder, true);
  if (!held) Fail("cannot keep backups in " + codepage::Utf8ToCp1250(folder));
  folderId = IdOf(held->Stamp());
  std::string kept = held->NativeOf(std::to_string(number));
  // A backup left by a run that died before its record is stale.
  held->RemoveFile(std::to_string(number));
  if (fsys::KeepContentAs(native, kept) == fsys::TKeepResult::kFailed)
    Fail("cannot keep a backup of " + codepage::Utf8ToCp1250(native));
  return kept;
}

std::string TInstallJournal::FolderIdOf(const std::string& native) {
  std::string folder, name;
  fsys::SplitNativeName(native, folder, name);
  if (lastFolder_.name != folder) {
    fsys::TFileStamp stamp = fsys::ReachedStampOf(folder);
    lastFolder_ = {folder, stamp, IdOf(stamp)};
  }
  return lastFolder_.id;
}

void TInstallJournal::BeforeMakeFolder(std::string_view cp1250Path) {
  std::string native = fsys::FullNativePath(cp1250Path);
  // A name that exists makes MKDIR fail: nothing to record.
  if (fsys::StampOf(native).exists) return;
  std::string in = FolderIdOf(native);
  lastFolder_ = {};
  Write(TJournalRecord{0, "mkdir", {}}.With("path", native).With("in", in), false);
}

void TInstallJournal::BeforeRemoveFolder(std::string_view cp1250Path) {
  std::string native = fsys::FullNativePath(cp1250Path);
  if (!fsys::StampOf(native).isFolder || !fsys::FolderIsEmpty(native)) return;
  std::string in = FolderIdOf(native);
  lastFolder_ = {};
  Write(TJournalRecord{0, "rmdir", {}}.With("path", native).With("in", in), false);
}

int64_t TInstallJournal::BeforeWriteFile(const fsys::TResolvedPath& path) {
  std::string native = fsys::FullNativeName(path.Native());
  // A name the look-up already found missing (most new files) needs no second look.
  fsys::TFileStamp stamp = path.KnownMissing() ? fsys::TFileStamp{} : fsys::StampOf(native);
  if (stamp.isLink) {
    // A symbolic link is written through: the file it leads to is what changes.
    native = fsys::WrittenFile(native);
    stamp = fsys::StampOf(native);
  }
  TJournalRecord record{0, "write", {}};
  record.With("path", native).With("in", FolderIdOf(native));
  bool replacing = stamp.exists && !stamp.isFolder;
  if (replacing) {
    // The backup is named by the number its record gets.
    EnsureOpen();
    std::string keptIn;
    std::string kept = KeepBackup(native, nextNumber_, keptIn);
    record.With("backup", std::to_string(nextNumber_)).With("keptid", IdOf(fsys::StampOf(kept))).With("keptin", keptIn);
  }
  int64_t number = Write(std::move(record), replacing);
  pendingWrite_ = {number, native};
  return number;
}

void TInstallJournal::AfterWriteFile(int64_t number, const fsys::TResolvedPath& path) {
  // The written file was found before the write; finding it again would cost as much.
  std::string native = pendingWrite_.first == number ? pendingWrite_.second
                                                     : fsys::WrittenFile(fsys::FullNativeName(path.Native()));
  TJournalRecord record{0, "wrote", {}};
  record.With("of", std::to_string(number));
  // The file lies in the folder its "write" record was made in, whose volume is known.
  std::string folder, name;
  fsys::SplitNativeName(native, folder, name);
  AddStamp(record, lastFolder_.name == folder ? fsys::StampOfFileIn(native, lastFolder_.stamp) : fsys::StampOf(native));
  // A "wrote" record lost in a crash only makes undo treat the file as one
  // being written; it goes out with the next record, saving a write per file.
  Write(std::move(record), false, true);
}

void TInstallJournal::BeforeRemoveFile(std::string_view cp1250Path) {
  std::string native = fsys::FullNativePath(cp1250Path);
  fsys::TFileStamp stamp = fsys::StampOf(native);
  if (!stamp.exists || stamp.isFolder) return;
  EnsureOpen();
  TJournalRecord record{0, "remove", {}};
  std::string keptIn;
  std::string kept = KeepBackup(native, nextNumber_, keptIn);
  record.With("path", native)
      .With("in", FolderIdOf(native))
      .With("backup", std::to_string(nextNumber_))
      .With("keptid", IdOf(fsys::StampOf(kept)))
      .With("keptin", keptIn);
  Write(std::move(record), true);
}

void TInstallJournal::BeforeMove(std::string_view cp1250Old, std::string_view cp1250New) {
  std::string from = fsys::FullNativePath(cp1250Old);
  std::string to = fsys::FullNativePath(cp1250New);
  if (!fsys::StampOf(from).exists || fsys::StampOf(to).exists) return;
  std::string fromIn = FolderIdOf(from);
  std::string toIn = FolderIdOf(to);
  lastFolder_ = {};
  Write(TJournalRecord{0, "move", {}}.With("from", from).With("fromin", fromIn).With("to", to).With("toin", toIn),
        false);
}

int64_t TInstallJournal::BeforeSetDate(std::string_view cp1250Path) {
  std::string native = fsys::FullNativePath(cp1250Path);
  fsys::TFileStamp stamp = fsys::StampOf(native);
  return Write(TJournalRecord{0, "date", {}}
                   .With("path", native)
                   .With("in", FolderIdOf(native))
                   .With("old", std::to_string(stamp.modifiedNs)),
               false);
}

void TInstallJournal::AfterSetDate(int64_t number, std::string_view cp1250Path) {
  std::string native = fsys::FullNativePath(cp1250Path);
  Write(TJournalRecord{0, "dated", {}}
            .With("of", std::to_string(number))
            .With("mtime", std::to_string(fsys::StampOf(native).modifiedNs)),
        false, true);
}

void TInstallJournal::BeforeRegistryWrite(TRegistry& registry, const std::string& keyPath,
                                          const std::string& valueName, const std::string& value) {
  Write(TJournalRecord{0, "regwrite", registry.NoteValueWrite(keyPath, valueName, value)}, false);
}

void TInstallJournal::BeforeRegistryKeyDelete(TRegistry& registry, const std::string& keyPath) {
  TRegistryNote note;
  if (registry.NoteKeyDelete(keyPath, note)) Write(TJournalRecord{0, "regdelete", std::move(note)}, true);
}

void TInstallJournal::BeforeExec(const std::string& cp1250File, const std::string& cp1250Parameters) {
  Write(TJournalRecord{0, "exec", {}}.With("file", cp1250File).With("params", cp1250Parameters), false);
}
