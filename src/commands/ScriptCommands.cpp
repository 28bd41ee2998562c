#include "commands/ScriptCommands.h"
#include "journal/InstallJournal.h"

#include "base/Text.h"

struct TScriptCommands::TEntry {
  const char* word;
  void (TScriptCommands::*handler)(const std::string&);
};

const TScriptCommands::TEntry TScriptCommands::kCommands[] = {
    {"ERROR", &TScriptCommands::CmdError},
    {"MESSAGE", &TScriptCommands::CmdMessage},
    {"QUIT", &TScriptCommands::CmdQuit},
    {"TEST", &TScriptCommands::CmdTest},
    {"MKDIR", &TScriptCommands::CmdMkDir},
    {"RMDIR", &TScriptCommands::CmdRmDir},
    {"CP", &TScriptCommands::CmdCp},
    {"RM", &TScriptCommands::CmdRm},
    {"MV", &TScriptCommands::CmdMv},
    {"SET", &TScriptCommands::CmdSet},
    {"REGSET", &TScriptCommands::CmdRegSet},
    {"EXEC", &TScriptCommands::CmdExec},
    {"DOSECTION", &TScriptCommands::CmdDoSection},
    {"REGWRITE", &TScriptCommands::CmdRegWrite},
    {"REGDELETEKEY", &TScriptCommands::CmdRegDeleteKey},
    {"PATCH2TLK", &TScriptCommands::CmdPatch2Tlk},
    {"BUTTON", &TScriptCommands::CmdButton},
    {"SETPROGRESSBAR", &TScriptCommands::CmdSetProgressBar},
    {"SETINFOPARAMS", &TScriptCommands::CmdSetInfoParams},
    {"SETPATHPARAMS", &TScriptCommands::CmdSetPathParams},
    {"GETPATH", &TScriptCommands::CmdGetPath},
    {"GETFILEPATH", &TScriptCommands::CmdGetFilePath},
    {"FOREACH", &TScriptCommands::CmdForeach},
    {"CD", &TScriptCommands::CmdCd},
    {"ASK4VARS", &TScriptCommands::CmdAsk4Vars},
    {"GETFILEDATE", &TScriptCommands::CmdGetFileDate},
    {"SETFILEDATE", &TScriptCommands::CmdSetFileDate},
    {"UNDO", &TScriptCommands::CmdUndo},
};

namespace {

// Puts back the parser of an outer command when a nested one (TEST, FOREACH,
// DOSECTION) ends, however it ends.
class TCurrentParser {
 public:
  TCurrentParser(TCommandParser*& current, TCommandParser& parser) : current_(current), saved_(current) {
    current_ = &parser;
  }
  ~TCurrentParser() { current_ = saved_; }
  TCurrentParser(const TCurrentParser&) = delete;
  TCurrentParser& operator=(const TCurrentParser&) = delete;

 private:
  TCommandParser*& current_;
  TCommandParser* saved_;
};

}  // namespace

TScriptCommands::TScriptCommands(TMainForm& form, TSystemServices& services) : form_(form), services_(services) {}

TScriptCommands::~TScriptCommands() = default;

bool TScriptCommands::IsCommandWord(const std::string& word) {
  std::string upper = text::UpperAscii(word);
  for (const TEntry& command : kCommands)
    if (upper == command.word) return true;
  return false;
}

bool TScriptCommands::Run(TCommandParser& parser, const std::string& word, const std::string& rest) {
  for (const TEntry& command : kCommands) {
    if (word == command.word) {
      TCurrentParser current(parser_, parser);
      (this->*command.handler)(rest);
      return true;
    }
  }
  return false;
}
