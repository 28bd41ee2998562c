// The commands with which a script steers itself: ERROR, MESSAGE, QUIT, TEST,
// SET, DOSECTION and FOREACH.

#include "base/ScriptError.h"
#include "base/Text.h"
#include "commands/ScriptCommands.h"
#include "engine/StringParams.h"
#include "engine/WordCursor.h"
#include "os/FileSystem.h"
#include "ui/MainForm.h"

void TScriptCommands::CmdError(const std::string& Rest) { throw ScriptError(Expand(Rest)); }

void TScriptCommands::CmdMessage(const std::string& Rest) {
  // "\n" becomes a line break before expansion, so one a variable brings in stays.
  Form().ShowMessage(Expand(text::ReplaceAll(Rest, "\\n", "\r\n")));
}

void TScriptCommands::CmdQuit(const std::string& Rest) {
  if (!Rest.empty()) Form().ShowMessage(Expand(Rest));
  throw QuitRequest();
}

void TScriptCommands::CmdTest(const std::string& Rest) {
  std::string rest = Rest;
  std::string pathWord = NextWord(rest);
  bool negated = pathWord == "!";
  if (negated) pathWord = NextWord(rest);
  std::string path = Expand(pathWord);
  bool exists = fsys::FileExists(path) || fsys::DirectoryExists(path);
  if (exists != negated) ExecuteCommand(rest);
}

void TScriptCommands::CmdSet(const std::string& Rest) {
  std::string rest = Rest;
  std::string name = text::UpperAscii(NextWord(rest));
  GlobalParams().SetParam(name, rest);
  if (name == "_JOURNAL") SwitchJournal(GlobalParams().GetParam(name, ""));
  if (!name.empty() && name[0] == '_') Form().RefreshFromParams();
}

void TScriptCommands::CmdDoSection(const std::string& Rest) { RunSection(Expand(Rest)); }

void TScriptCommands::CmdForeach(const std::string& Rest) {
  // Cursors cut the words, so a list of any length costs its length once.
  TWordCursor words(Rest);
  std::string variable = Expand(words.Next(" "));
  if (text::UpperAscii(words.Next(" ")) != "IN") throw ScriptError("Foreach: ocekavano klicove slovo IN");
  std::string items;
  for (;;) {
    std::string word = words.Next(" ");
    if (text::UpperAscii(word) == "DO") break;
    if (word.empty()) throw ScriptError("Foreach: ocekavano klicove slovo DO");
    items += " " + Expand(word);
  }
  const std::string command(words.Rest());
  TStringParams& params = GlobalParams();
  for (TWordCursor list(items); !list.AtEnd();) {
    std::string item = list.Next(" ");
    if (item.find_first_of("*?") != std::string::npos) {
      std::string prefix;
      try {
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
