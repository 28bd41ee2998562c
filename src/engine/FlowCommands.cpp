// The commands with which a script steers itself: ERROR, MESSAGE, QUIT, TEST,
// SET, DOSECTION and FOREACH.

#include "engine/CommandParser.h"
#include "engine/ScriptError.h"
#include "engine/StringParams.h"
#include "engine/Text.h"
#include "platform/FileSystem.h"
#include "window/MainForm.h"

// The message is expanded, so an unknown variable in it raises that error instead.
void TCommandParser::CmdError(const std::string& Rest) { throw ScriptError(Expand(Rest)); }

void TCommandParser::CmdMessage(const std::string& Rest) {
  // "\n" becomes a line break before expansion, so one a variable brings in stays.
  form_.ShowMessage(Expand(text::ReplaceAll(Rest, "\\n", "\r\n")));
}

void TCommandParser::CmdQuit(const std::string& Rest) {
  if (!Rest.empty()) form_.ShowMessage(Expand(Rest));
  throw QuitRequest();
}

void TCommandParser::CmdTest(const std::string& Rest) {
  std::string rest = Rest;
  std::string pathWord = NextWord(rest);
  // A "!" standing alone as the first word inverts the test. Only the path word is expanded here;
  // the command is left to ExecuteCommand.
  bool negated = pathWord == "!";
  if (negated) pathWord = NextWord(rest);
  std::string path = Expand(pathWord);
  bool exists = fsys::FileExists(path) || fsys::DirectoryExists(path);
  if (exists != negated) ExecuteCommand(rest);
}

void TCommandParser::CmdSet(const std::string& Rest) {
  std::string rest = Rest;
  std::string name = text::UpperAscii(NextWord(rest));
  GlobalParams().SetParam(name, rest);
  if (name == "_JOURNAL") SwitchJournal(GlobalParams().GetParam(name, ""));
  // Any name beginning with '_' refreshes the form, including _JOURNAL after its switch.
  if (!name.empty() && name[0] == '_') form_.RefreshFromParams();
}

void TCommandParser::CmdDoSection(const std::string& Rest) { RunSection(Expand(Rest)); }

void TCommandParser::CmdForeach(const std::string& Rest) {
  std::string rest = Rest;
  // The variable's own name is expanded, so ${V} assigns to the variable that V names.
  std::string variable = Expand(NextWord(rest));
  if (text::UpperAscii(NextWord(rest)) != "IN") throw ScriptError("Foreach: ocekavano klicove slovo IN");
  std::string items;
  for (;;) {
    std::string word = NextWord(rest);
    if (text::UpperAscii(word) == "DO") break;
    if (word.empty()) throw ScriptError("Foreach: ocekavano klicove slovo DO");
    // Items are expanded word by word and joined with spaces, so a value holding spaces becomes
    // several items.
    items += " " + Expand(word);
  }
  // Kept as written; each run parses it again, so a ${variable} in it sees the current item.
  const std::string command = rest;
  TStringParams& params = GlobalParams();
  while (!items.empty()) {
    std::string item = NextWord(items);
    if (item.find_first_of("*?") != std::string::npos) {
      std::string prefix;
      try {
        // An empty Default throws when the variable is missing, hence the catch.
        prefix = params.GetParam("_FOREACHPATH", "");
      } catch (const ScriptError&) {
        // a missing _FOREACHPATH counts as empty
      }
      for (const fsys::FoundEntry& entry : fsys::FindEntries(prefix + item)) {
        params.SetParam(variable, entry.name);
        ExecuteCommand(command);
      }
    } else {
      params.SetParam(variable, item);
      ExecuteCommand(command);
    }
  }
}
