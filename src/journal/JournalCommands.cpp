// The parser's side of the install journal: SET _JOURNAL switches it, UNDO
// undoes a journal, and _ROLLBACK undoes a failed section's changes.

#include "engine/CommandParser.h"
#include "engine/ScriptError.h"
#include "engine/StringParams.h"
#include "engine/Text.h"
#include "journal/InstallJournal.h"
#include "journal/JournalUndo.h"
#include "platform/JournalFiles.h"
#include "window/MainForm.h"

namespace {

bool RollbackWanted() {
  std::string value = text::UpperAscii(text::Trim(GlobalParams().GetParam("_ROLLBACK", "no")));
  return value == "YES" || value == "1" || value == "TRUE";
}

// Marks the outermost section run for as long as it lasts.
class TOutermostGuard {
 public:
  explicit TOutermostGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TOutermostGuard() { flag_ = false; }
  TOutermostGuard(const TOutermostGuard&) = delete;
  TOutermostGuard& operator=(const TOutermostGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

TCommandParser::~TCommandParser() = default;

void TCommandParser::SwitchJournal(const std::string& ansiName) {
  if (ansiName.empty()) {
    journal_.reset();
    return;
  }
  std::string native = fsys::FullNativePath(ansiName);
  if (journal_ && journal_->Path() == native) return;
  journal_ = std::make_unique<TInstallJournal>(native);
}

void TCommandParser::CmdUndo(const std::string& Rest) {
  std::string rest = Rest;
  std::string name = Expand(NextWord(rest));
  std::string option = text::UpperAscii(text::Trim(Expand(rest)));
  if (!option.empty() && option != "FORCE") throw ScriptError("Undo: expected FORCE or nothing after the journal's name");
  std::string native = fsys::FullNativePath(name);
  // The journal being recorded may be the one undone: it is closed first and
  // starts afresh with the next change, which is where a rollback would begin.
  if (journal_) journal_->Close();
  TUndoReport report = UndoJournal(native, option == "FORCE");
  if (journal_ && journal_->Path() == native) journal_->StartSection();
  if (!report.left.empty()) form_.ShowMessage(UndoLeftMessage(report));
}

void TCommandParser::RunSectionWithRollback(const std::string& Name) {
  TOutermostGuard guard(inOutermostSection_);
  if (journal_) journal_->StartSection();
  try {
    RunSection(Name);
  } catch (const ScriptError& e) {
    if (!journal_ || journal_->SectionStart() == 0 || !RollbackWanted()) throw;
    int64_t from = journal_->SectionStart();
    journal_->Close();
    std::string note;
    try {
      TUndoReport report = UndoJournal(journal_->Path(), false, from);
      note = report.left.empty() ? "The changes made by this section were undone."
                                 : "The changes made by this section were undone, except these:";
      for (const TUndoLeft& left : report.left) note += "\r\n" + left.place + " (" + left.reason + ")";
    } catch (const ScriptError& undoError) {
      note = "The changes made by this section could not be undone: " + undoError.Message();
    }
    throw ScriptError(e.Message() + "\r\n" + note);
  }
}
