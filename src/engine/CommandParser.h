#pragma once
// The script interpreter: finds sections, runs their lines, cuts and expands
// words, and dispatches command words to their handlers.

#include <string>

#include "engine/StringList.h"

class TMainForm;

class TCommandParser {
 public:
  // Stores the lines (borrowed) and empties _CMD_PARAMS.
  TCommandParser(const TStringList& lines, TMainForm& form);

  void RunSection(const std::string& Name);
  void ExecuteCommand(const std::string& Line);

  static std::string ExtractWord(std::string& Text, const std::string& Delimiters);
  static std::string NextWord(std::string& Text) { return ExtractWord(Text, " "); }
  static std::string Expand(const std::string& Text);
  // Whether the dispatch table knows this command word (any letter case).
  static bool IsCommandWord(const std::string& Word);

  TMainForm& Form() { return form_; }
  int CurrentLine = 0;

  // Sections that run each other nest at most this deep.
  static constexpr int kMaxSectionDepth = 1000;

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

 private:
  const TStringList& Lines;
  TMainForm& form_;
  int depth_ = 0;
};
