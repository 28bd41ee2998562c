// The file and folder commands: MKDIR, RMDIR, CP, RM, MV and CD. Each decides
// for itself what a failure means: MKDIR, CP and CD raise, RMDIR and RM go on
// silently, MV tells the user and goes on.

#include <new>

#include "base/ScriptError.h"
#include "base/Text.h"
#include "commands/ScriptCommands.h"
#include "journal/InstallJournal.h"
#include "os/FileSystem.h"
#include "ui/MainForm.h"

namespace {

// Runs a step whose every failure, an undefined variable included, is to be
// ignored. The step returns what failed ("" when nothing did), so a watching
// tool hears of it.
template <typename Step>
void IgnoringFailure(TScriptObserver& observer, const std::string& command, Step step) {
  try {
    std::string failure = step();
    if (!failure.empty()) observer.FailureIgnored(command + ": " + failure);
  } catch (const ScriptError& e) {
    observer.FailureIgnored(command + ": " + e.Message());
  } catch (const std::bad_alloc&) {
    observer.FailureIgnored(command + ": out of memory");
  }
}

// Why a removal failed, asked only after it did.
std::string RemovalFailure(const std::string& path, bool exists, const char* kind) {
  return exists ? std::string(kind) + " " + path + " exists but could not be removed"
                : std::string("there is no ") + kind + " " + path;
}

}  // namespace

void TScriptCommands::CmdMkDir(const std::string& Rest) {
  std::string folder = Expand(Rest);
  if (TInstallJournal* journal = Journal()) journal->BeforeMakeFolder(folder);
  int code = fsys::MakeFolder(folder);
  if (code != 0) throw ScriptError(text::IOErrorText(code));
}

void TScriptCommands::CmdRmDir(const std::string& Rest) {
  IgnoringFailure(Form().Observer(), "RMDIR", [&] {
    std::string path = Expand(Rest);
    if (TInstallJournal* journal = Journal()) journal->BeforeRemoveFolder(path);
    return fsys::RemoveFolder(path) ? std::string() : RemovalFailure(path, fsys::DirectoryExists(path), "folder");
  });
}

void TScriptCommands::CmdCp(const std::string& Rest) {
  std::string rest = Rest;
  std::string source = Expand(NextWord(rest));
  std::string target = Expand(NextWord(rest));
  TInstallJournal* journal = Journal();
  // Looked up once for the journal and the copy.
  fsys::TResolvedPath targetPath(target);
  int64_t record = journal ? journal->BeforeWriteFile(targetPath) : 0;
  switch (fsys::CopyFileData(source, targetPath)) {
    case fsys::CopyResult::kCopied:
      if (journal) journal->AfterWriteFile(record, targetPath);
      return;
    case fsys::CopyResult::kSourceNotOpened: throw ScriptError("Cannot open file " + source);
    case fsys::CopyResult::kTargetNotCreated: throw ScriptError("Cannot create file " + target);
    case fsys::CopyResult::kReadFailed: throw ScriptError("Stream read error");
    case fsys::CopyResult::kWriteFailed: throw ScriptError("Stream write error");
  }
}

void TScriptCommands::CmdRm(const std::string& Rest) {
  IgnoringFailure(Form().Observer(), "RM", [&] {
    std::string path = Expand(Rest);
    if (TInstallJournal* journal = Journal()) journal->BeforeRemoveFile(path);
    return fsys::RemoveFile(path) ? std::string() : RemovalFailure(path, fsys::FileExists(path), "file");
  });
}

void TScriptCommands::CmdMv(const std::string& Rest) {
  // A name not yet expanded when something fails stays empty in the message.
  std::string oldName, newName;
  bool renamed = false;
  IgnoringFailure(Form().Observer(), "MV", [&] {
    std::string rest = Rest;
    oldName = Expand(NextWord(rest));
    newName = Expand(NextWord(rest));
    if (TInstallJournal* journal = Journal()) journal->BeforeMove(oldName, newName);
    renamed = fsys::RenameNoReplace(oldName, newName);
    return std::string();
  });
  if (!renamed) Form().Observer().FailureIgnored("MV: " + oldName + " could not be renamed to " + newName);
  if (!renamed) Form().ShowMessage("Soubor " + oldName + " nelze prejmenovat na soubor " + newName + ".");
}

void TScriptCommands::CmdCd(const std::string& Rest) {
  int code = fsys::SetCurrentDir(Expand(Rest));
  if (code != 0) throw ScriptError(text::IOErrorText(code));
}
