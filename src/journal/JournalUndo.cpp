/*
 * Undoes an install recorded in a journal, in three phases that share a TReadJournal and a
 * TUndoRun. ReadAndCheck reads the whole journal, checks every record's fields, who else may
 * change it, and the backup folder's identity, all before anything on disk changes. UndoChanges
 * walks the changes numbered from options.from onward, newest first; for each it calls the TUndoer
 * method named in kKinds and appends an "undone" line chained to the last check value. Rewrite
 * then deletes the journal and its backup folder when no record is kept, or writes back only the
 * kept records, chained afresh. TUndoReport gathers the count, notes and changes left along the
 * way.
 */
#include "journal/JournalUndo.h"

#include <map>
#include <memory>
#include <set>

#include "base/CodePage.h"
#include "base/ScriptError.h"
#include "journal/InstallJournal.h"
#include "journal/JournalRecord.h"
#include "os/FileSystem.h"
#include "os/JournalFiles.h"
#include "os/SystemServices.h"

namespace {

// kNotChanged means the place already looks as it did before the change; it still gets an "undone"
// line but does not add to report.undone.
enum class TUndoOutcome { kUndone, kNotChanged, kConflict };

const char kChanged[] = "changed since it was installed";
const char kChangedRegistry[] = "changed since it was written";
const char kNotEmpty[] = "folder is not empty";
const char kMovedAgain[] = "moved or replaced since";
const char kOtherFolder[] = "its folder is not the one the install changed (moved, or a link put in its place)";
const char kFolderMissing[] = "its folder is missing";
const char kKeyLeft[] = "key kept: another value or key lives in it";

// The result of one undo step; Conflict and Failed share the kConflict outcome, and only failed
// tells them apart when forcing decides what stays in the journal.
struct TStep {
  TUndoOutcome outcome;
  const char* reason = "";
  bool failed = false;  // could not be undone at all: stays in the journal even when forced
  bool keyLeft = false;  // a registry value undone, but a key it created kept (reported at the key)
};

TStep Undone() { return {TUndoOutcome::kUndone}; }
TStep NotChanged() { return {TUndoOutcome::kNotChanged}; }
TStep Conflict(const char* reason) { return {TUndoOutcome::kConflict, reason}; }
// Failed differs from Conflict only in setting failed, so a forced undo still keeps the record.
TStep Failed(const char* reason) { return {TUndoOutcome::kConflict, reason, true}; }

// ---- the record kinds

enum class TRole {
  kChange,     // a change undo puts back
  kFinishing,  // describes a change after it was made ("of" names it)
  kUndone,     // an undo step done ("of" names the change)
  kNote,       // nothing to undo
};

class TUndoer;
using TUndoStep = TStep (TUndoer::*)(const TJournalRecord& record, const TJournalRecord* finishing);

// One row of kKinds per verb; fields and numbers are nullptr-terminated lists that CheckFields
// walks, undo is called through a member pointer, and placeField is null for registry verbs, whose
// place PlaceOf builds from root, key and name.
struct TKind {
  const char* verb;
  TRole role;
  const char* const* fields;  // the fields undo reads, checked before anything is undone
  const char* const* numbers;  // those of them that are numbers
  TUndoStep undo;              // for a change
  const char* placeField;      // the field that names the place, for a file change
};

// Holds only the terminator, so loops over it run zero times.
const char* const kNone[] = {nullptr};
const char* const kPathIn[] = {"path", "in", nullptr};
// A write over no file has no backup, so the backup fields are checked apart in CheckFields only
// when "backup" is present.
const char* const kWriteFields[] = {"path", "in", nullptr};
const char* const kBackupFields[] = {"path", "in", "backup", "keptid", "keptin", nullptr};
const char* const kBackupNumbers[] = {"backup", nullptr};
const char* const kWroteFields[] = {"of", "size", "mtime", "id", nullptr};
const char* const kWroteNumbers[] = {"of", "size", "mtime", nullptr};
const char* const kMoveFields[] = {"from", "fromin", "to", "toin", nullptr};
const char* const kDateFields[] = {"path", "in", "old", nullptr};
const char* const kDateNumbers[] = {"old", nullptr};
const char* const kDatedFields[] = {"of", "mtime", nullptr};
const char* const kOf[] = {"of", nullptr};
const char* const kRegWriteFields[] = {"root", "key", "name", "new", "keys", "had", nullptr};
const char* const kRegWriteNumbers[] = {"keys", nullptr};
const char* const kRegDeleteFields[] = {"root", "key", "index", "data", nullptr};
const char* const kRegDeleteNumbers[] = {"index", nullptr};

// Declared ahead because the table's entries take TUndoer member pointers and must follow that
// class.
extern const TKind kKinds[];
extern const size_t kKindCount;

// A linear search by verb; nullptr for an unknown verb, which CheckFields turns into an error.
const TKind* KindOf(const std::string& verb) {
  for (size_t i = 0; i < kKindCount; ++i)
    if (verb == kKinds[i].verb) return &kKinds[i];
  return nullptr;
}

// A place in a recorded folder: the folder held open if it is still the one
// the install changed.
struct TPlace {
  // Null whenever missing or other is set; the Undo methods test those flags before using it.
  std::unique_ptr<fsys::TUndoFolder> folder;
  std::string name;
  bool missing = false;  // the folder is gone
  bool other = false;    // another folder has its name now
};

// Each Undo method compares the place as it is now with the record and, when present, its
// finishing record: NotChanged when it already looks as before, Conflict when something else
// changed it, Failed when the step cannot be carried out. force_ lets some mismatches of size,
// date or presence through, never a folder in a file's place; backups_ is null when there is no
// backup folder.
class TUndoer {
 public:
  TUndoer(TSystemServices& services, fsys::TUndoFolder* backups, bool force)
      : services_(services), backups_(backups), force_(force) {}

  // A missing parent folder means the made folder is gone too, so nothing is left to undo.
  TStep UndoMakeFolder(const TJournalRecord& record, const TJournalRecord*) {
    TPlace place = PlaceOf(record.Get("path"), record.Get("in"));
    if (place.missing) return NotChanged();
    if (place.other) return Failed(kOtherFolder);
    fsys::TFileStamp now = place.folder->StampOf(place.name);
    if (!now.exists) return NotChanged();
    if (!now.isFolder) return Conflict(kChanged);
    // Files the journal never recorded are never deleted, not even when forced.
    if (!place.folder->RemoveEmptyFolder(place.name)) return Conflict(kNotEmpty);
    return Undone();
  }

  // Recreates a removed folder; a folder already there counts as put back, while a file in its
  // place is a conflict.
  TStep UndoRemoveFolder(const TJournalRecord& record, const TJournalRecord*) {
    TPlace place = PlaceOf(record.Get("path"), record.Get("in"));
    if (place.missing) return Failed(kFolderMissing);
    if (place.other) return Failed(kOtherFolder);
    fsys::TFileStamp now = place.folder->StampOf(place.name);
    if (now.isFolder) return NotChanged();
    if (now.exists) return Conflict(kChanged);
    return place.folder->MakeFolder(place.name) ? Undone() : Failed("cannot be created again");
  }

  // Two cases: with no "backup" field the write made a new file, and undo deletes it; with one,
  // undo puts the backup back. wrote is the "wrote" record with the size, date and id the file had
  // once written.
  TStep UndoWrite(const TJournalRecord& record, const TJournalRecord* wrote) {
    TPlace place = PlaceOf(record.Get("path"), record.Get("in"));
    if (!record.Has("backup")) {
      if (place.missing) return NotChanged();
      if (place.other) return Failed(kOtherFolder);
      fsys::TFileStamp now = place.folder->StampOf(place.name);
      if (!now.exists) return NotChanged();
      // Without its "wrote" record the file was being written when the run stopped: it is ours.
      if (wrote && !Matches(*wrote, now) && !force_) return Conflict(kChanged);
      // Tested after the forced check, so even a forced undo never deletes a folder here.
      if (now.isFolder) return Conflict(kChanged);
      return place.folder->RemoveFile(place.name) ? Undone() : Failed("cannot be deleted");
    }
    // With a backup the file must be restored, so a missing or replaced folder is a failure, not
    // nothing to do.
    if (place.missing) return Failed(kFolderMissing);
    if (place.other) return Failed(kOtherFolder);
    fsys::TFileStamp now = place.folder->StampOf(place.name);
    fsys::TFileStamp kept = KeptStamp(record);
    if (!kept.exists) {
      // An undo cut short after it put the backup back leaves the backup's file in place.
      if (now.exists && IdOf(now) == record.Get("keptid")) return Undone();
      return Failed("its backup is missing");
    }
    // The backup's file is already in place, so this write was undone before or never took effect.
    if (IsKept(place, now, record, kept)) return NotChanged();
    if (wrote && !Matches(*wrote, now) && !force_) return Conflict(kChanged);
    // No "wrote" record and no file now: unforced, this is reported rather than restoring the
    // backup.
    if (!wrote && !now.exists && !force_) return Conflict(kChanged);
    if (now.isFolder) return Conflict(kChanged);
    return PutBack(place, record);
  }

  // Restores a removed file from its backup; a file now in its place blocks the step unless
  // forced, and a folder there always blocks it.
  TStep UndoRemove(const TJournalRecord& record, const TJournalRecord*) {
    TPlace place = PlaceOf(record.Get("path"), record.Get("in"));
    if (place.missing) return Failed(kFolderMissing);
    if (place.other) return Failed(kOtherFolder);
    fsys::TFileStamp now = place.folder->StampOf(place.name);
    fsys::TFileStamp kept = KeptStamp(record);
    if (!kept.exists) {
      if (now.exists && IdOf(now) == record.Get("keptid")) return Undone();
      return Failed("its backup is missing");
    }
    if (IsKept(place, now, record, kept)) return NotChanged();
    if (now.exists && (!force_ || now.isFolder)) return Conflict(kChanged);
    return PutBack(place, record);
  }

  // Both ends are checked first: the name only at from means already moved back; both present or
  // neither means something else moved it, so nothing is moved.
  TStep UndoMove(const TJournalRecord& record, const TJournalRecord*) {
    TPlace from = PlaceOf(record.Get("from"), record.Get("fromin"));
    TPlace to = PlaceOf(record.Get("to"), record.Get("toin"));
    if (from.other || to.other) return Failed(kOtherFolder);
    bool fromExists = !from.missing && from.folder->StampOf(from.name).exists;
    bool toExists = !to.missing && to.folder->StampOf(to.name).exists;
    if (fromExists && !toExists) return NotChanged();
    if (fromExists || !toExists) return Conflict(kMovedAgain);
    if (from.missing) return Failed(kFolderMissing);
    return from.folder->MoveHere(*to.folder, to.name, from.name, false) ? Undone() : Failed("cannot be moved back");
  }

  // Restores the recorded old modification time; a link or missing file is a conflict, and a date
  // other than the one in "dated" is one unless forced.
  TStep UndoDate(const TJournalRecord& record, const TJournalRecord* dated) {
    TPlace place = PlaceOf(record.Get("path"), record.Get("in"));
    if (place.other) return Failed(kOtherFolder);
    if (place.missing) return Conflict(kChanged);
    int64_t old = record.GetNumber("old");
    fsys::TFileStamp now = place.folder->StampOf(place.name);
    if (!now.exists || now.isLink) return Conflict(kChanged);
    if (now.modifiedNs == old) return NotChanged();
    if (dated && now.modifiedNs != dated->GetNumber("mtime") && !force_) return Conflict(kChanged);
    return place.folder->SetModifiedNs(place.name, old) ? Undone() : Failed("its date cannot be set");
  }

  // Hands verb and fields to the registry store; kKeyLeft becomes a failed conflict with keyLeft,
  // so the record stays even when forced and the report names the key rather than the value.
  TStep UndoRegistry(const TJournalRecord& record, const TJournalRecord*) {
    switch (services_.OpenRegistry()->UndoNoted(record.verb, record.fields, force_)) {
      case TRegistryUndo::kUndone: return Undone();
      case TRegistryUndo::kNotChanged: return NotChanged();
      case TRegistryUndo::kConflict: return Conflict(kChangedRegistry);
      case TRegistryUndo::kKeyLeft: return {TUndoOutcome::kConflict, kKeyLeft, true, true};
      case TRegistryUndo::kFailed: break;
    }
    return Failed("the registry store cannot be written");
  }

 private:
  // Splits path into folder and name and opens the folder, then compares its id with the recorded
  // one (the "in" field). If the folder cannot be opened its stamp decides: absent means missing,
  // present means other; a differing id also means other, and the handle is dropped.
  static TPlace PlaceOf(const std::string& path, const std::string& folderId) {
    TPlace place;
    std::string folder;
    fsys::SplitNativeName(path, folder, place.name);
    place.folder = fsys::TUndoFolder::Open(folder, false);
    if (!place.folder) {
      fsys::TFileStamp there = fsys::StampOf(folder);
      place.missing = !there.exists;
      place.other = !place.missing;
    } else if (IdOf(place.folder->Stamp()) != folderId) {
      place.other = true;
      place.folder.reset();
    }
    return place;
  }

  // Size and date are compared as decimal text because the record holds them as text; the id must
  // match too.
  static bool Matches(const TJournalRecord& wrote, const fsys::TFileStamp& now) {
    return now.exists && !now.isFolder && std::to_string(now.size) == wrote.Get("size") &&
           std::to_string(now.modifiedNs) == wrote.Get("mtime") && IdOf(now) == wrote.Get("id");
  }

  // Returns a default stamp when there is no backup folder; callers treat a stamp that does not
  // exist as a missing backup.
  fsys::TFileStamp KeptStamp(const TJournalRecord& record) const {
    return backups_ ? backups_->StampOf(record.Get("backup")) : fsys::TFileStamp{};
  }

  // True when the file in place is the kept one: the same file (a hard
  // link), or, for a backup copied to another file system, a file with its
  // size, date and content (a change that never happened, or one put back by
  // an undo cut short before it could say so).
  bool IsKept(const TPlace& place, const fsys::TFileStamp& now, const TJournalRecord& record,
              const fsys::TFileStamp& kept) const {
    // Same file, for example the backup hard-linked in place: kept without reading anything.
    if (now.SameFileAs(kept)) return true;
    // Contents are read only for a file on another volume than the backup with equal size and
    // date; on the same volume a different file is never the kept one.
    if (!now.exists || now.isFolder || now.isLink || now.size != kept.size || now.modifiedNs != kept.modifiedNs ||
        now.volumeId == kept.volumeId)
      return false;
    std::string a, b;
    return fsys::ReadNativeFile(place.folder->NativeOf(place.name), now.size, a) &&
           fsys::ReadNativeFile(backups_->NativeOf(record.Get("backup")), kept.size, b) && a == b;
  }

  // The backup back in place: renamed where it is on the same file system,
  // else copied back (the backup is removed once the step is recorded).
  TStep PutBack(TPlace& place, const TJournalRecord& record) {
    // Renamed when backup folder and target share a volume id, else copied, leaving the backup for
    // UndoChanges to remove.
    const std::string& backup = record.Get("backup");
    bool done = backups_->Stamp().volumeId == place.folder->Stamp().volumeId
                    ? place.folder->MoveHere(*backups_, backup, place.name, true)
                    : place.folder->CopyHere(*backups_, backup, place.name);
    return done ? Undone() : Failed("cannot be put back");
  }

  TSystemServices& services_;
  fsys::TUndoFolder* backups_;
  bool force_;
};

// Notes, finishing and undone records have no undo method; UndoChanges calls undo only for kChange
// rows.
const TKind kKinds[] = {
    {"run", TRole::kNote, kNone, kNone, nullptr, nullptr},
    {"exec", TRole::kNote, kNone, kNone, nullptr, nullptr},
    {"mkdir", TRole::kChange, kPathIn, kNone, &TUndoer::UndoMakeFolder, "path"},
    {"rmdir", TRole::kChange, kPathIn, kNone, &TUndoer::UndoRemoveFolder, "path"},
    {"write", TRole::kChange, kWriteFields, kNone, &TUndoer::UndoWrite, "path"},
    {"remove", TRole::kChange, kBackupFields, kBackupNumbers, &TUndoer::UndoRemove, "path"},
    {"move", TRole::kChange, kMoveFields, kNone, &TUndoer::UndoMove, "to"},
    {"date", TRole::kChange, kDateFields, kDateNumbers, &TUndoer::UndoDate, "path"},
    {"regwrite", TRole::kChange, kRegWriteFields, kRegWriteNumbers, &TUndoer::UndoRegistry, nullptr},
    {"regdelete", TRole::kChange, kRegDeleteFields, kRegDeleteNumbers, &TUndoer::UndoRegistry, nullptr},
    {"wrote", TRole::kFinishing, kWroteFields, kWroteNumbers, nullptr, nullptr},
    {"dated", TRole::kFinishing, kDatedFields, kOf, nullptr, nullptr},
    {"undone", TRole::kUndone, kOf, kOf, nullptr, nullptr},
};
const size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

// Raises for a root name that is not in kRegistryRootNames, before the registry is touched.
void CheckRootName(const std::string& name) {
  for (const char* root : kRegistryRootNames)
    if (name == root) return;
  throw ScriptError("unknown registry root " + name);
}

// Every field undo will read, checked before anything is undone.
const TKind& CheckFields(const TJournalRecord& r) {
  const TKind* kind = KindOf(r.verb);
  if (!kind) throw ScriptError("unknown record kind " + r.verb);
  // Get and GetNumber raise a ScriptError naming a missing or non-numeric field; their values are
  // discarded, only the checks matter.
  for (const char* const* field = kind->fields; *field; ++field) r.Get(*field);
  for (const char* const* field = kind->numbers; *field; ++field) r.GetNumber(*field);
  // A write over a file keeps a backup, with the fields a removal has.
  if (r.verb == "write" && r.Has("backup"))
    for (const char* const* field = kBackupFields; *field; ++field) r.Get(*field), r.GetNumber("backup");
  if (r.verb == "regwrite" || r.verb == "regdelete") CheckRootName(r.Get("root"));
  // A registry write over an existing value must carry its old type and data to put it back.
  if (r.verb == "regwrite" && r.Get("had") == "yes") {
    r.GetNumber("type");
    r.Get("old");
  }
  return *kind;
}

// The text shown in report.left: a file path in Windows-1250, or for the registry root\key\name,
// e.g. root R, key K, name N give "R\K\N", and just "R\K" when a key was kept or for a deletion.
std::string PlaceOf(const TJournalRecord& r, const TKind& kind, bool keyLeft) {
  if (r.verb == "regwrite") return r.Get("root") + "\\" + r.Get("key") + (keyLeft ? "" : "\\" + r.Get("name"));
  if (r.verb == "regdelete") return r.Get("root") + "\\" + r.Get("key");
  return codepage::Utf8ToCp1250(r.Get(kind.placeField));
}

// ---- phase 1: the journal read and checked, before anything is undone

struct TReadJournal {
  std::vector<TJournalRecord> records;
  std::vector<const TKind*> kinds;
  // When a change has more than one finishing record, the later one wins.
  std::map<int64_t, size_t> finishing;  // a change's number -> its "wrote"/"dated" record
  // Changes an earlier undo run already recorded as undone; they are skipped and are not held to
  // the backup folder check.
  std::set<int64_t> undoneBefore;
  std::string lastCheck;
  int64_t tornAt = -1;  // where a torn last line starts; -1 when the journal is whole
  std::unique_ptr<fsys::TUndoFolder> backups;
};

// A callable that raises a ScriptError starting "Journal <name>"; marked noreturn so callers can
// use it where a value is needed.
class TJournalError {
 public:
  explicit TJournalError(const std::string& nativeJournal) : name_(codepage::Utf8ToCp1250(nativeJournal)) {}
  [[noreturn]] void operator()(const std::string& what) const { throw ScriptError("Journal " + name_ + " " + what); }

 private:
  std::string name_;
};

// Returns false only when the journal does not exist; every other problem raises, always before
// anything on disk has changed.
bool ReadAndCheck(const std::string& nativeJournal, const TUndoOptions& options, TReadJournal& read,
                  TUndoReport& report) {
  TJournalError fail(nativeJournal);
  fsys::TFileStamp stamp = fsys::StampOf(nativeJournal);
  if (!stamp.exists) return false;
  if (stamp.isLink) fail("is a link, not a journal the installer wrote; nothing was undone");
  std::string backupFolder = TInstallJournal::BackupFolderOf(nativeJournal);
  fsys::TFileStamp backupStamp = fsys::StampOf(backupFolder);
  if (!options.trustOthers) {
    const char* advice =
        "; nothing was undone. Undo it only if you trust them (UNDO with TRUST, setup-console --undo with --trust)";
    std::string who = fsys::OthersWhoCanChange(nativeJournal);
    if (!who.empty()) fail("could have been changed by " + codepage::Utf8ToCp1250(who) + advice);
    if (backupStamp.exists) {
      who = fsys::OthersWhoCanChange(backupFolder);
      if (!who.empty())
        fail("has backups that could have been changed by " + codepage::Utf8ToCp1250(who) + advice);
    }
  }
  std::string text;
  // INT64_MAX as the limit reads the whole file.
  if (stamp.isFolder || !fsys::ReadNativeFile(nativeJournal, INT64_MAX, text)) fail("cannot be read");
  try {
    size_t whole = 0;
    read.records = journal::ParseJournal(text, read.lastCheck, &whole);
    // Whole lines end before the text does: the torn tail's offset is kept so UndoChanges can cut
    // it off before appending.
    if (whole < text.size()) read.tornAt = static_cast<int64_t>(whole);
    for (size_t i = 0; i < read.records.size(); ++i) {
      const TJournalRecord& record = read.records[i];
      try {
        read.kinds.push_back(&CheckFields(record));
      } catch (const ScriptError& e) {
        // Adds the record number; the outer catch wraps it as damage to the journal.
        throw ScriptError("record " + std::to_string(record.number) + ": " + e.Message());
      }
      if (read.kinds.back()->role == TRole::kFinishing) read.finishing[record.GetNumber("of")] = i;
      if (read.kinds.back()->role == TRole::kUndone) read.undoneBefore.insert(record.GetNumber("of"));
    }
  } catch (const ScriptError& e) {
    fail("is damaged (" + e.Message() + "); nothing was undone");
  }
  if (read.tornAt >= 0)
    report.notes.push_back(
        "The journal's last line was cut short (the disk was full or the power failed); it was dropped, as the "
        "change it announced had not started.");

  // The backup folder is the one the install made, or undo touches none of it.
  if (backupStamp.exists) {
    if (backupStamp.isLink || !backupStamp.isFolder)
      fail("has a backup folder " + codepage::Utf8ToCp1250(backupFolder) +
           " that is a link or no folder, not the one the install made; nothing was undone");
    read.backups = fsys::TUndoFolder::Open(backupFolder, true);
    if (!read.backups)
      fail("has a backup folder " + codepage::Utf8ToCp1250(backupFolder) + " that cannot be opened; nothing was undone");
    std::string id = IdOf(read.backups->Stamp());
    // Every record with "keptin" that this run may undo must name the id of the backup folder
    // found now; records before from or already undone are not held to it.
    for (const TJournalRecord& record : read.records)
      if (record.Has("keptin") && record.number >= options.from && !read.undoneBefore.count(record.number) &&
          record.Get("keptin") != id)
        fail("has a backup folder " + codepage::Utf8ToCp1250(backupFolder) +
             " that is not the one the install made; nothing was undone");
  }
  return true;
}

// ---- phase 2: the changes undone, newest first

struct TUndoRun {
  // Marks records written back by Rewrite; changes undone are left false and so dropped.
  std::vector<bool> keep;        // the records the journal keeps
  // Marks the changes still in place, which Rewrite uses to keep their finishing records.
  std::vector<bool> changeKept;  // the changes left
};

TUndoRun UndoChanges(TSystemServices& services, const std::string& nativeJournal, const TUndoOptions& options,
                     TReadJournal& read, TUndoReport& report) {
  std::unique_ptr<fsys::TAppendFile> log = fsys::TAppendFile::Open(nativeJournal);
  // The torn tail is cut first so appended lines follow a whole line and chain to lastCheck.
  if (!log || (read.tornAt >= 0 && !log->CutTo(read.tornAt))) TJournalError{nativeJournal}("cannot be written");
  TUndoer undoer(services, read.backups.get(), options.force);
  TKillHook killHook;
  const std::vector<TJournalRecord>& records = read.records;
  TUndoRun run{std::vector<bool>(records.size(), false), std::vector<bool>(records.size(), false)};
  // New "undone" lines continue the numbering, keeping numbers rising as ParseJournal requires.
  int64_t nextNumber = records.empty() ? 1 : records.back().number + 1;
  std::string check = read.lastCheck;
  // The i-- > 0 form counts down to index 0 without wrapping the unsigned index.
  for (size_t i = records.size(); i-- > 0;) {
    const TJournalRecord& record = records[i];
    const TKind& kind = *read.kinds[i];
    if (record.number < options.from) {
      run.keep[i] = true;
      continue;
    }
    // Finishing, undone and note records are not undone; Rewrite decides whether finishing and run
    // records stay.
    if (kind.role != TRole::kChange || read.undoneBefore.count(record.number)) continue;
    auto done = read.finishing.find(record.number);
    TStep step;
    try {
      step = (undoer.*kind.undo)(record, done == read.finishing.end() ? nullptr : &records[done->second]);
    } catch (const ScriptError& e) {
      // A registry store that cannot be read, say: this change stays for a later undo.
      report.left.push_back({PlaceOf(record, kind, false), e.Message()});
      run.keep[i] = run.changeKept[i] = true;
      continue;
    }
    if (step.outcome == TUndoOutcome::kConflict) {
      report.left.push_back({PlaceOf(record, kind, step.keyLeft), step.reason});
      // Forced, only what could not be done at all stays recorded, and what
      // has a backup that was not put back (it must not be lost with the journal).
      run.keep[i] = run.changeKept[i] = !options.force || step.failed || record.Has("backup");
      continue;
    }
    if (step.outcome == TUndoOutcome::kUndone) ++report.undone;
    std::string lineCheck;
    // Appended straight after each step, so a run stopped part way leaves "undone" lines that make
    // the next undo skip these changes.
    log->Append(journal::FormatLine(
        TJournalRecord{nextNumber++, "undone", {}}.With("of", std::to_string(record.number)), check, lineCheck));
    check = lineCheck;
    // A backup copied back (or never needed) goes once the step is recorded.
    if (record.Has("backup") && read.backups) read.backups->RemoveFile(record.Get("backup"));
    killHook.Written(1);
  }
  return run;
}

// ---- phase 3: the journal removed, or rewritten with what was left

void Rewrite(const std::string& nativeJournal, const TUndoOptions& options, TReadJournal& read, TUndoRun& run,
             TUndoReport& report) {
  const std::vector<TJournalRecord>& records = read.records;
  // What stays: records before `from`, changes left, their finishing records,
  // and the run record in front of any of them.
  bool anyKept = false;
  // Maps record numbers to indices so a finishing record's "of" finds its change.
  std::map<int64_t, size_t> indexOf;
  for (size_t i = 0; i < records.size(); ++i) indexOf[records[i].number] = i;
  for (size_t i = 0; i < records.size(); ++i) {
    if (read.kinds[i]->role == TRole::kFinishing && records[i].number >= options.from) {
      auto change = indexOf.find(records[i].GetNumber("of"));
      // A finishing record stays only when its change comes before it and was kept.
      if (change != indexOf.end() && change->second < i && run.changeKept[change->second]) run.keep[i] = true;
    }
    // Computed before run records are marked, which is enough: a run record is kept only when a
    // record after it already is.
    anyKept = anyKept || run.keep[i];
  }
  // A run record at or after from stays when any record after it, up to the next run record,
  // stays.
  for (size_t i = records.size(); i-- > 0;)
    if (records[i].verb == "run" && records[i].number >= options.from)
      for (size_t k = i + 1; k < records.size() && records[k].verb != "run"; ++k)
        if (run.keep[k]) run.keep[i] = true;

  // Nothing kept: the journal and the whole backup folder go.
  if (!anyKept) {
    fsys::DeleteFileNative(nativeJournal);
    if (read.backups) read.backups->RemoveWithFiles();
    report.journalRemoved = true;
    return;
  }
  std::string kept;
  // Rechained from kFirstCheck because dropped lines break the old chain; the kept numbers still
  // rise, so the result reads back.
  std::string previous = journal::kFirstCheck;
  for (size_t i = 0; i < records.size(); ++i)
    if (run.keep[i]) kept += journal::FormatLine(records[i], previous, previous);
  if (!fsys::ReplaceNativeFile(nativeJournal, kept)) TJournalError{nativeJournal}("cannot be written");
}

}  // namespace

// Runs the three phases in order; a missing journal gives a report with nothingToUndo set and no
// changes.
TUndoReport UndoJournal(TSystemServices& services, const std::string& nativeJournal, const TUndoOptions& options) {
  TUndoReport report;
  TReadJournal read;
  if (!ReadAndCheck(nativeJournal, options, read, report)) {
    report.nothingToUndo = true;
    return report;
  }
  TUndoRun run = UndoChanges(services, nativeJournal, options, read, report);
  Rewrite(nativeJournal, options, read, run, report);
  return report;
}

// Notes first, then one line per change left with its reason, joined by CRLF; empty when there is
// neither.
std::string UndoLeftMessage(const TUndoReport& report) {
  std::string message;
  for (const std::string& note : report.notes) message += (message.empty() ? "" : "\r\n") + note;
  if (report.left.empty()) return message;
  message += std::string(message.empty() ? "" : "\r\n") + "These changes were left as they are:";
  for (const TUndoLeft& left : report.left) message += "\r\n" + left.place + " (" + left.reason + ")";
  return message;
}

std::string NothingToUndoMessage(const std::string& nativeJournal) {
  return "There is nothing to undo: the journal " + codepage::Utf8ToCp1250(nativeJournal) +
         " does not exist (it was undone already, or nothing was installed with it).";
}
