// PATCH2TLK patch [source] target: loads a patch file into the patch store and
// writes the target talk table from the source (if any) and every patch loaded so far.

#include "base/ScriptError.h"
#include "base/Text.h"
#include "commands/ScriptCommands.h"
#include "journal/InstallJournal.h"
#include "engine/StringParams.h"
#include "tlk/PatchLoader.h"
#include "tlk/TlkConvert.h"
#include "ui/MainForm.h"

namespace {

void ApplyStyleSettings(TTlkCreator& creator) {
  TStringParams& params = GlobalParams();
  std::string style = text::UpperAscii(params.GetParam("_TLK_STYLE", "UNDEFINED"));
  if (style == "BG1") creator.SetStyle(false);
  if (style == "BG2") creator.SetStyle(true);

  std::string enterType = text::UpperAscii(params.GetParam("_TLK_ENTER_TYPE", "UNDEFINED"));
  if (enterType == "CRLF") creator.LineBreakMode = TLineBreakMode::CrLf;
  if (enterType == "CR") creator.LineBreakMode = TLineBreakMode::Cr;
  if (enterType == "LF") creator.LineBreakMode = TLineBreakMode::Lf;
  if (enterType == "SPACE") creator.LineBreakMode = TLineBreakMode::Space;

  creator.ProgressPoints = text::StrToInt(params.GetParam("_TLK_PROGRESS_POINTS", "100"));
}

// _STRREF set to "yes" in any letter case puts the entry number before each
// patched text. It has no default: a write that reaches a patched entry
// without it fails with the store's own error. Nothing can set it while the
// table is written, so it is read once.
TStrRefRule StrRefRule() {
  try {
    return {text::UpperAscii(GlobalParams().GetParam("_STRREF", "")) == "YES", ""};
  } catch (const ScriptError& e) {
    return {false, e.Message()};
  }
}

// A progress step of the write: _PROGRESS advances by the step's points,
// wrapping like the 32-bit number it is instead of growing past what converts
// back, and the window shows it.
void AdvanceProgress(TMainForm& form, int32_t points) {
  TStringParams& params = GlobalParams();
  int32_t progress = text::StrToInt(params.GetParam("_PROGRESS", "0"));
  progress = static_cast<int32_t>(static_cast<uint32_t>(progress) + static_cast<uint32_t>(points));
  params.SetParam("_PROGRESS", text::IntToStr(progress));
  form.RefreshFromParams();
}

// A value "/cat/dog" replaces cat by dog: its first character delimits the
// search text; without a second delimiter the search text is its own replacement.
void AddReplacementPair(TTlkCreator& creator, const std::string& value) {
  if (value.empty()) return;
  std::string rest = value.substr(1);
  size_t cut = rest.find(value[0]);
  if (cut == std::string::npos)
    creator.AddReplacement(rest, rest);
  else
    creator.AddReplacement(rest.substr(0, cut), rest.substr(cut + 1));
}

// Every variable whose name begins with AUTOREPLACE, in the order the
// variables were first defined.
void AddReplacementsFromVariables(TTlkCreator& creator) {
  static const std::string kPrefix = "AUTOREPLACE";
  const TStringParams& params = GlobalParams();
  for (int i = 0; i < params.Count(); ++i)
    if (text::UpperAscii(params.NameAt(i)).compare(0, kPrefix.size(), kPrefix) == 0)
      AddReplacementPair(creator, params.ValueAt(i));
}

// Patched entries the table has no place for are left out without an error.
void ReportEntriesBeyondTable(TScriptObserver& observer, int32_t entryCount) {
  if (!observer.Watching()) return;
  const TPatchLoader& store = GlobalPatchLoader();
  for (size_t i = 0; i < store.Count(); ++i) {
    int32_t number = store.NumberAt(i);
    if (number < 0 || number >= entryCount)
      observer.FailureIgnored(text::Format("PATCH2TLK: patch entry %d is beyond the table's %d entries, not written",
                                           number, entryCount));
  }
}

}  // namespace

void TScriptCommands::CmdPatch2Tlk(const std::string& Rest) {
  std::string rest = text::Trim(Rest);
  std::string patchFile = Expand(NextWord(rest));
  std::string second = Expand(NextWord(rest));
  std::string third = Expand(NextWord(rest));
  // Two words name the patch and the target; three add the source between them.
  std::string sourceFile = third.empty() ? std::string() : second;
  std::string targetFile = third.empty() ? second : third;

  GlobalPatchLoader().LoadPatch(patchFile);

  TTlkCreator creator(GlobalPatchLoader(), [this](int32_t points) { AdvanceProgress(Form(), points); });
  ApplyStyleSettings(creator);
  creator.StrRef = StrRefRule();
  AddReplacementsFromVariables(creator);
  if (!sourceFile.empty()) creator.OpenSource(sourceFile);
  TInstallJournal* journal = Journal();
  fsys::TResolvedPath targetPath(targetFile);
  int64_t record = journal ? journal->BeforeWriteFile(targetPath) : 0;
  creator.SaveToFile(targetFile);
  if (journal) journal->AfterWriteFile(record, targetPath);
  ReportEntriesBeyondTable(Form().Observer(), creator.EntryCount());
}
