// EXEC: starts a program or opens a document through the desktop shell,
// without waiting. Parameters come from _CMD_PARAMS.

#include "base/ScriptError.h"
#include "commands/ScriptCommands.h"
#include "journal/InstallJournal.h"
#include "engine/StringParams.h"
#include "os/Shell.h"
#include "os/SystemServices.h"

namespace {

// The message that begins the error of a refused start (Windows-1250), or
// nullptr for a result that counts as accepted.
const char* RefusalText(unsigned result) {
  switch (result) {
    case shell::kFileNotFound: return "Soubor nenalezen (";
    case shell::kPathNotFound: return "Cesta nenalezena (";
    case shell::kAccessDenied: return "P\xF8\xEDstup zak\xE1z\xE1n (";
    case shell::kOutOfMemory: return "Nedostatek pam\xECti (";
    case shell::kBadFormat: return "\x8Apatn\xFD form\xE1t (";
    case shell::kSharingViolation: return "Poru\x9A" "en\xED sd\xEDlen\xED (";
    case shell::kAssociationIncomplete: return "\x8Apatn\xE1 asociace (";
    case shell::kDdeTimeout: return "vypr\x9A" "el \xE8" "asov\xFD limit DDE komunikace (";
    case shell::kDdeFail: return "DDE komunikace selhala (";
    case shell::kDdeBusy: return "DDE obsazeno (";
    case shell::kNoAssociation: return "Se souborem nebyl asociov\xE1n \x9E\xE1" "dn\xFD program (";
    case shell::kLibraryNotFound: return "nebyla nalezena dynamick\xE1 knihovna (";
    default: return nullptr;
  }
}

}  // namespace

void TScriptCommands::CmdExec(const std::string& Rest) {
  std::string file = Expand(Rest);
  // Nothing to start: refused as a missing file on every system, before the
  // shell could take an empty name for a folder to open.
  if (file.empty()) throw ScriptError(RefusalText(shell::kFileNotFound) + file + ")");
  std::string parameters = Expand(GlobalParams().GetParam("_CMD_PARAMS", ""));
  if (TInstallJournal* journal = Journal()) journal->BeforeExec(file, parameters);
  int result = Services().ShellOpen(file, parameters);
  if (const char* refusal = RefusalText(static_cast<unsigned>(result))) throw ScriptError(refusal + file + ")");
}
