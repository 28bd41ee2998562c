#pragma once
// Every command a script can use, acting on one main window: the dispatch
// table (ScriptCommands.cpp) and the handlers, one file per command family
// (FlowCommands, WindowCommands, AskCommand, FileCommands, FileDateCommands,
// RegistryCommands, LaunchCommand, Patch2TlkCommand, JournalCommands).

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandShape.h"

#include "engine/CommandParser.h"
#include "engine/CommandSet.h"

class TMainForm;
class TSystemServices;
class TInstallJournal;

class TScriptCommands : public TCommandSet {
 public:
  // The services are borrowed: the system's own in the programs, fakes in tests.
  TScriptCommands(TMainForm& form, TSystemServices& services);
  ~TScriptCommands() override;

  bool Run(TCommandParser& parser, const std::string& word, const std::string& rest) override;
  // With _ROLLBACK set, an error undoes what the section recorded in the
  // install journal before it is reported (JournalCommands.cpp).
  void RunOutermostSection(const std::function<void()>& run) override;
  // Whether the dispatch table knows this command word (any letter case).
  static bool IsCommandWord(const std::string& word);
  // What the command word (any letter case) takes, as its table row declares
  // it; nullptr for a word that names no command.
  static const TCommandShape* ShapeOf(const std::string& word);
  // Every command word of the table, in its order.
  static std::vector<std::string> CommandWords();

 private:
  struct TEntry;
  // The one dispatch table: command word (upper case), its handler and its shape.
  static const TEntry kCommands[];

  // ---- command handlers, one per command word; each takes the rest of its line
  void CmdError(const std::string& Rest);
  void CmdMessage(const std::string& Rest);
  void CmdQuit(const std::string& Rest);
  void CmdTest(const std::string& Rest);
  void CmdMkDir(const std::string& Rest);
  void CmdRmDir(const std::string& Rest);
  void CmdCp(const std::string& Rest);
  void CmdRm(const std::string& Rest);
  void CmdMv(const std::string& Rest);
  void CmdSet(const std::string& Rest);
  void CmdRegSet(const std::string& Rest);
  void CmdExec(const std::string& Rest);
  void CmdDoSection(const std::string& Rest);
  void CmdRegWrite(const std::string& Rest);
  void CmdRegDeleteKey(const std::string& Rest);
  void CmdPatch2Tlk(const std::string& Rest);
  void CmdButton(const std::string& Rest);
  void CmdSetProgressBar(const std::string& Rest);
  void CmdSetInfoParams(const std::string& Rest);
  void CmdSetPathParams(const std::string& Rest);
  void CmdGetPath(const std::string& Rest);
  void CmdGetFilePath(const std::string& Rest);
  void CmdForeach(const std::string& Rest);
  void CmdCd(const std::string& Rest);
  void CmdAsk4Vars(const std::string& Rest);
  void CmdGetFileDate(const std::string& Rest);
  void CmdSetFileDate(const std::string& Rest);
  void CmdUndo(const std::string& Rest);

  // ---- what the handlers use
  TMainForm& Form() { return form_; }
  TSystemServices& Services() { return services_; }
  // The parser running the current command.
  TCommandParser& Parser() { return *parser_; }
  void RunSection(const std::string& name) { Parser().RunSection(name); }
  void ExecuteCommand(const std::string& line) { Parser().ExecuteCommand(line); }
  static std::string Expand(const std::string& text) { return TCommandParser::Expand(text); }
  static std::string NextWord(std::string& text) { return TCommandParser::NextWord(text); }
  static std::string ExtractWord(std::string& text, const std::string& delimiters) {
    return TCommandParser::ExtractWord(text, delimiters);
  }

  // The install journal the commands record their changes in; nullptr when
  // the script keeps none (_JOURNAL unset or empty).
  TInstallJournal* Journal() { return journal_.get(); }
  // Starts, switches or (with an empty name) stops recording.
  void SwitchJournal(const std::string& cp1250Name);

  TMainForm& form_;
  TSystemServices& services_;
  std::unique_ptr<TInstallJournal> journal_;
  TCommandParser* parser_ = nullptr;
};
