// The commands' side of the install journal: SET _JOURNAL switches it, UNDO
// undoes a journal, and _ROLLBACK undoes a failed section's changes.

#include "base/ScriptError.h"
#include "base/Text.h"
#include "commands/ScriptCommands.h"
#include "engine/StringParams.h"
#include "journal/InstallJournal.h"
#include "journal/JournalUndo.h"
#include "os/JournalFiles.h"
#include "ui/MainForm.h"

namespace {

bool RollbackWanted() {
  std::string value = text::UpperAscii(text::Trim(GlobalParams().GetParam("_ROLLBACK", "no")));
  return value == "YES" || value == "1" || value == "TRUE";
}

}  // namespace

void TScriptCommands::SwitchJournal(const std::string& cp1250Name) {
  if (cp1250Name.empty()) {
    journal_.reset();
    return;
  }
  std::string native = fsys::FullNativePath(cp1250Name);
  if (journal_ && journal_->Path() == native) return;
  journal_ = std::make_unique<TInstallJournal>(native);
}

void TScriptCommands::CmdUndo(const std::string& Rest) {
  std::string rest = Rest;
  std::string name = Expand(NextWord(rest));
  // An empty name would be the current folder on one system and nothing at
  // all on another: it names no journal anywhere.
  if (name.empty()) throw ScriptError("Undo: the journal's name is missing");
  TUndoOptions options;
  // FORCE and TRUST, in any order and letter case.
  std::string words = Expand(rest);
  for (std::string word = NextWord(words); !word.empty(); word = NextWord(words)) {
    std::string upper = text::UpperAscii(word);
    if (upper == "FORCE")
      options.force = true;
    else if (upper == "TRUST")
      options.trustOthers = true;
    else
      throw ScriptError("Undo: expected FORCE, TRUST or nothing after the journal's name");
  }
  std::string native = fsys::FullNativePath(name);
  // The journal being recorded may be the one undone: it is closed first and
  // starts afresh with the next change, which is where a rollback would begin.
  if (journal_) journal_->Close();
  TUndoReport report = UndoJournal(Services(), native, options);
  if (journal_ && journal_->Path() == native) journal_->StartSection();
  if (report.nothingToUndo)
    Form().ShowMessage(NothingToUndoMessage(native));
  else if (!report.left.empty() || !report.notes.empty())
    Form().ShowMessage(UndoLeftMessage(report));
}

void TScriptCommands::RunOutermostSection(const std::function<void()>& run) {
  if (journal_) journal_->StartSection();
  try {
    run();
  } catch (const ScriptError& e) {
    if (!journal_ || journal_->SectionStart() == 0 || !RollbackWanted()) throw;
    int64_t from = journal_->SectionStart();
    journal_->Close();
    std::string note;
    try {
      TUndoOptions options;
      options.from = from;
      TUndoReport report = UndoJournal(Services(), journal_->Path(), options);
      note = report.left.empty() ? "The changes made by this section were undone."
                                 : "The changes made by this section were undone, except these:";
      for (const TUndoLeft& left : report.left) note += "\r\n" + left.place + " (" + left.reason + ")";
      for (const std::string& line : report.notes) note += "\r\n" + line;
    } catch (const ScriptError& undoError) {
      note = "The changes made by this section could not be undone: " + undoError.Message();
    }
    throw ScriptError(e.Message() + "\r\n" + note);
  }
}
