// GETFILEDATE and SETFILEDATE: a file's last-write time as a date text in a
// variable, and back. Times pass through the DOS date-time form: local time,
// even seconds, years 1980 to 2107 (2099 when set).

#include <memory>

#include "base/RegionalDates.h"
#include "base/ScriptError.h"
#include "commands/ScriptCommands.h"
#include "journal/InstallJournal.h"
#include "engine/StringParams.h"
#include "os/FileDates.h"
#include "ui/MainForm.h"

namespace {

constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYearRead = 2107;
constexpr int kLastDosYearWritten = 2099;

// The DOS form keeps seconds in steps of two.
regional::TDateTimeParts ToEvenSecond(regional::TDateTimeParts value) {
  value.second -= value.second % 2;
  return value;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

void TScriptCommands::CmdGetFileDate(const std::string& Rest) {
  std::string rest = Rest;
  std::string variable = Expand(NextWord(rest));
  std::string fileName = Expand(NextWord(rest));
  std::unique_ptr<fsys::TDatedFile> file = fsys::TDatedFile::OpenForReading(fileName);
  if (!file) throw ScriptError("GetFileDate: nemuzu otevrit soubor " + Quoted(fileName));
  regional::TDateTimeParts written;
  if (!file->LastWriteTime(written) || written.year < kFirstDosYear || written.year > kLastDosYearRead)
    throw ScriptError("Invalid argument to date encode");
  GlobalParams().SetParam(variable, regional::FormatDateTime(ToEvenSecond(written)));
  if (!variable.empty() && variable[0] == '_') Form().RefreshFromParams();
}

void TScriptCommands::CmdSetFileDate(const std::string& Rest) {
  std::string rest = Rest;
  std::string variable = Expand(NextWord(rest));
  std::string fileName = Expand(NextWord(rest));
  // The file is opened first: a missing file is reported before a missing variable.
  std::unique_ptr<fsys::TDatedFile> file = fsys::TDatedFile::OpenForWriting(fileName);
  if (!file) throw ScriptError("SetFileDate: nemuzu otevrit soubor " + Quoted(fileName));
  std::string value = GlobalParams().GetParam(variable, "");
  regional::TDateTimeParts date;
  if (!regional::ParseDateTime(value, date)) throw ScriptError("'" + value + "' is not a valid date and time");
  // A date the DOS form cannot hold sets nothing, and says nothing.
  if (date.year < kFirstDosYear || date.year > kLastDosYearWritten) return;
  TInstallJournal* journal = Journal();
  int64_t record = journal ? journal->BeforeSetDate(fileName) : 0;
  file->SetLastWriteTime(ToEvenSecond(date));
  if (journal) journal->AfterSetDate(record, fileName);
}
