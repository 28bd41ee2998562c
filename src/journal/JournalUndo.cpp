#include "journal/JournalUndo.h"

#include <map>
#include <memory>

#include "base/CodePage.h"
#include "base/ScriptError.h"
#include "journal/InstallJournal.h"
#include "journal/JournalRecord.h"
#include "os/FileSystem.h"
#include "os/JournalFiles.h"
#include "os/SystemServices.h"

namespace {

enum class TUndoOutcome { kUndone, kNotChanged, kConflict };

const char kChanged[] = "changed since it was installed";
const char kChangedRegistry[] = "changed since it was written";
const char kNotEmpty[] = "folder is not empty";
const char kMovedAgain[] = "moved or replaced since";

struct TStep {
  TUndoOutcome outcome;
  const char* reason = "";
  bool failed = false;  // could not be undone at all: stays in the journal even when forced
};

TStep Undone() { return {TUndoOutcome::kUndone}; }
TStep NotChanged() { return {TUndoOutcome::kNotChanged}; }
TStep Conflict(const char* reason) { return {TUndoOutcome::kConflict, reason}; }
TStep Failed(const char* reason) { return {TUndoOutcome::kConflict, reason, true}; }

class TUndoer {
 public:
  TUndoer(TSystemServices& services, std::string journalPath, bool force)
      : services_(services), path_(std::move(journalPath)), force_(force) {}

  TStep Run(const TJournalRecord& record, const TJournalRecord* after) {
    const std::string& verb = record.verb;
    if (verb == "mkdir") return UndoMakeFolder(record.Get("path"));
    if (verb == "rmdir") return UndoRemoveFolder(record.Get("path"));
    if (verb == "write") return UndoWrite(record, after);
    if (verb == "remove") return UndoRemove(record);
    if (verb == "move") return UndoMove(record.Get("from"), record.Get("to"));
    if (verb == "date") return UndoDate(record, after);
    return UndoRegistry(record);
  }

  std::string BackupOf(const TJournalRecord& record) const {
    return TInstallJournal::BackupFolderOf(path_) + "/" + record.Get("backup");
  }

 private:
  TStep UndoMakeFolder(const std::string& path) {
    fsys::TFileStamp now = fsys::StampOf(path);
    if (!now.exists) return NotChanged();
    if (!now.isFolder) return Conflict(kChanged);
    // Files the journal never recorded are never deleted, not even when forced.
    if (!fsys::RemoveEmptyFolderNative(path)) return Conflict(kNotEmpty);
    return Undone();
  }

  TStep UndoRemoveFolder(const std::string& path) {
    fsys::TFileStamp now = fsys::StampOf(path);
    if (now.isFolder) return NotChanged();
    if (now.exists) return Conflict(kChanged);
    return fsys::MakeFolderNative(path) ? Undone() : Failed("cannot be created again");
  }

  TStep UndoWrite(const TJournalRecord& record, const TJournalRecord* wrote) {
    const std::string& path = record.Get("path");
    fsys::TFileStamp now = fsys::StampOf(path);
    if (!record.Has("backup")) {
      if (!now.exists) return NotChanged();
      // Without its "wrote" record the file was being written when the run stopped: it is ours.
      if (wrote && !MatchesStamp(*wrote, path) && !force_) return Conflict(kChanged);
      if (now.isFolder) return Conflict(kChanged);
      return fsys::DeleteFileNative(path) ? Undone() : Failed("cannot be deleted");
    }
    std::string backup = BackupOf(record);
    fsys::TFileStamp kept = fsys::StampOf(backup);
    if (!kept.exists) {
      // An undo cut short after it put the backup back leaves the backup's file in place.
      if (now.exists && IdOf(now) == record.Get("keptid")) return Undone();
      return Failed("its backup is missing");
    }
    if (now.SameFileAs(kept)) return NotChanged();
    if (wrote && !MatchesStamp(*wrote, path) && !force_) return Conflict(kChanged);
    if (!wrote && !now.exists && !force_) return Conflict(kChanged);
    return fsys::MoveReplacing(backup, path) ? Undone() : Failed("cannot be put back");
  }

  TStep UndoRemove(const TJournalRecord& record) {
    const std::string& path = record.Get("path");
    fsys::TFileStamp now = fsys::StampOf(path);
    std::string backup = BackupOf(record);
    fsys::TFileStamp kept = fsys::StampOf(backup);
    if (!kept.exists) {
      if (now.exists && IdOf(now) == record.Get("keptid")) return Undone();
      return Failed("its backup is missing");
    }
    if (now.SameFileAs(kept)) return NotChanged();
    if (now.exists && (!force_ || now.isFolder)) return Conflict(kChanged);
    return fsys::MoveReplacing(backup, path) ? Undone() : Failed("cannot be put back");
  }

  TStep UndoMove(const std::string& from, const std::string& to) {
    bool fromExists = fsys::StampOf(from).exists;
    bool toExists = fsys::StampOf(to).exists;
    if (fromExists && !toExists) return NotChanged();
    if (fromExists || !toExists) return Conflict(kMovedAgain);
    return fsys::MoveIfFree(to, from) ? Undone() : Failed("cannot be moved back");
  }

  TStep UndoDate(const TJournalRecord& record, const TJournalRecord* dated) {
    const std::string& path = record.Get("path");
    int64_t old = record.GetNumber("old");
    fsys::TFileStamp now = fsys::StampOf(path);
    if (!now.exists) return Conflict(kChanged);
    if (now.modifiedNs == old) return NotChanged();
    if (dated && now.modifiedNs != dated->GetNumber("mtime") && !force_) return Conflict(kChanged);
    return fsys::SetModifiedNs(path, old) ? Undone() : Failed("its date cannot be set");
  }

  TStep UndoRegistry(const TJournalRecord& record) {
    switch (services_.OpenRegistry()->UndoNoted(record.verb, record.fields, force_)) {
      case TRegistryUndo::kUndone: return Undone();
      case TRegistryUndo::kNotChanged: return NotChanged();
      case TRegistryUndo::kConflict: return Conflict(kChangedRegistry);
      case TRegistryUndo::kFailed: break;
    }
    return Failed("the registry store cannot be written");
  }

  TSystemServices& services_;
  std::string path_;
  bool force_;
};

void CheckRootName(const std::string& name) {
  for (const char* root : kRegistryRootNames)
    if (name == root) return;
  throw ScriptError("unknown registry root " + name);
}

bool IsChange(const std::string& verb) {
  for (const char* change : {"mkdir", "rmdir", "write", "remove", "move", "date", "regwrite", "regdelete"})
    if (verb == change) return true;
  return false;
}

// Every field undo will read, checked before anything is undone.
void CheckFields(const TJournalRecord& r) {
  const std::string& v = r.verb;
  if (v == "mkdir" || v == "rmdir") {
    r.Get("path");
  } else if (v == "write" || v == "remove") {
    r.Get("path");
    if (r.Has("backup") || v == "remove") {
      r.GetNumber("backup");
      r.Get("keptid");
    }
  } else if (v == "wrote") {
    r.GetNumber("of");
    r.GetNumber("size");
    r.GetNumber("mtime");
    r.Get("id");
  } else if (v == "move") {
    r.Get("from");
    r.Get("to");
  } else if (v == "date") {
    r.Get("path");
    r.GetNumber("old");
  } else if (v == "dated") {
    r.GetNumber("of");
    r.GetNumber("mtime");
  } else if (v == "regwrite" || v == "regdelete") {
    CheckRootName(r.Get("root"));
    r.Get("key");
    if (v == "regwrite") {
      r.Get("name");
      r.Get("new");
      r.GetNumber("keys");
      if (r.Get("had") == "yes") {
        r.GetNumber("type");
        r.Get("old");
      }
    } else {
      r.GetNumber("index");
      r.Get("data");
    }
  } else if (v == "undone") {
    r.GetNumber("of");
  } else if (v != "run" && v != "exec") {
    throw ScriptError("unknown record kind " + v);
  }
}

std::string PlaceOf(const TJournalRecord& r) {
  if (r.verb == "regwrite") return r.Get("root") + "\\" + r.Get("key") + "\\" + r.Get("name");
  if (r.verb == "regdelete") return r.Get("root") + "\\" + r.Get("key");
  return codepage::Utf8ToCp1250(r.Get(r.verb == "move" ? "to" : "path"));
}

}  // namespace

TUndoReport UndoJournal(TSystemServices& services, const std::string& nativeJournal, bool force, int64_t from) {
  auto fail = [&](const std::string& what) {
    throw ScriptError("Journal " + codepage::Utf8ToCp1250(nativeJournal) + " " + what);
  };
  std::string text;
  fsys::TFileStamp stamp = fsys::StampOf(nativeJournal);
  if (!stamp.exists) fail("does not exist");
  if (stamp.isFolder || !fsys::ReadNativeFile(nativeJournal, INT64_MAX, text)) fail("cannot be read");
  std::string check;
  std::vector<TJournalRecord> records;
  std::map<int64_t, size_t> finishing;  // a change's number -> its "wrote"/"dated" record
  std::map<int64_t, bool> undoneBefore;
  try {
    records = journal::ParseJournal(text, check);
    for (size_t i = 0; i < records.size(); ++i) {
      try {
        CheckFields(records[i]);
      } catch (const ScriptError& e) {
        throw ScriptError("record " + std::to_string(records[i].number) + ": " + e.Message());
      }
      const std::string& verb = records[i].verb;
      if (verb == "wrote" || verb == "dated") finishing[records[i].GetNumber("of")] = i;
      if (verb == "undone") undoneBefore[records[i].GetNumber("of")] = true;
    }
  } catch (const ScriptError& e) {
    fail("is damaged (" + e.Message() + "); nothing was undone");
  }

  std::unique_ptr<fsys::TAppendFile> log = fsys::TAppendFile::Open(nativeJournal);
  if (!log) fail("cannot be written");
  TUndoer undoer(services, nativeJournal, force);
  TKillHook killHook;
  TUndoReport report;
  std::vector<bool> keep(records.size(), false);
  std::vector<bool> changeKept(records.size(), false);
  int64_t nextNumber = records.empty() ? 1 : records.back().number + 1;
  for (size_t i = records.size(); i-- > 0;) {
    const TJournalRecord& record = records[i];
    if (record.number < from) {
      keep[i] = true;
      continue;
    }
    if (!IsChange(record.verb) || undoneBefore.count(record.number)) continue;
    auto done = finishing.find(record.number);
    TStep step;
    try {
      step = undoer.Run(record, done == finishing.end() ? nullptr : &records[done->second]);
    } catch (const ScriptError& e) {
      // A registry store that cannot be read, say: this change stays for a later undo.
      report.left.push_back({PlaceOf(record), e.Message()});
      keep[i] = changeKept[i] = true;
      continue;
    }
    if (step.outcome == TUndoOutcome::kConflict) {
      report.left.push_back({PlaceOf(record), step.reason});
      // Forced, only what could not be done at all stays recorded, and what
      // has a backup that was not put back (it must not be lost with the journal).
      keep[i] = changeKept[i] = !force || step.failed || record.Has("backup");
      continue;
    }
    if (step.outcome == TUndoOutcome::kUndone) ++report.undone;
    if (record.Has("backup")) fsys::DeleteFileNative(undoer.BackupOf(record));
    std::string lineCheck;
    log->Append(journal::FormatLine(
        TJournalRecord{nextNumber++, "undone", {}}.With("of", std::to_string(record.number)),
        check, lineCheck));
    check = lineCheck;
    killHook.Written(1);
  }
  log.reset();

  // What stays: records before `from`, changes left, their finishing records,
  // and the run record in front of any of them.
  bool anyKept = false;
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string& verb = records[i].verb;
    if ((verb == "wrote" || verb == "dated") && records[i].number >= from) {
      int64_t of = records[i].GetNumber("of");
      for (size_t k = 0; k < i; ++k)
        if (records[k].number == of && changeKept[k]) keep[i] = true;
    }
    anyKept = anyKept || keep[i];
  }
  for (size_t i = records.size(); i-- > 0;)
    if (records[i].verb == "run" && records[i].number >= from)
      for (size_t k = i + 1; k < records.size() && records[k].verb != "run"; ++k)
        if (keep[k]) keep[i] = true;

  if (!anyKept) {
    fsys::DeleteFileNative(nativeJournal);
    fsys::RemoveFlatFolder(TInstallJournal::BackupFolderOf(nativeJournal));
    report.journalRemoved = true;
    return report;
  }
  std::string kept;
  std::string previous = journal::kFirstCheck;
  for (size_t i = 0; i < records.size(); ++i)
    if (keep[i]) kept += journal::FormatLine(records[i], previous, previous);
  if (!fsys::ReplaceNativeFile(nativeJournal, kept)) fail("cannot be written");
  return report;
}

std::string UndoLeftMessage(const TUndoReport& report) {
  std::string message = "These changes were left as they are:";
  for (const TUndoLeft& left : report.left) message += "\r\n" + left.place + " (" + left.reason + ")";
  return message;
}
