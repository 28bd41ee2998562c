#pragma once
// What the checks of one script share: the lines, where the check is, the
// findings so far, and the checks of single arguments that several commands
// need. Internal to the checker.

#include <set>
#include <string>

#include "check/ScriptChecker.h"
#include "engine/SectionIndex.h"

class TCheckContext {
 public:
  TCheckContext(const TStringList& lines, TCheckResult& result) : Lines(lines), result_(result) {}

  const TStringList& Lines;
  // Sections are found as the parser finds them.
  TSectionIndex Sections{Lines};
  int Line = 0;             // the script line being checked, from 1
  std::string Section;      // the section it is in
  bool Muted = false;       // the first walk only collects the names the script sets
  bool FileChecks = true;   // false when a CD makes the add-on's folder uncertain
  bool ForeachPathSet = false;

  // Names (ASCII upper case) that some line can set; a name built from a
  // variable makes the set unknowable.
  std::set<std::string> SetNames;
  bool DynamicSetName = false;

  void Report(TSeverity severity, const std::string& text);
  void ReportIn(const std::string& file, int line, TSeverity severity, const std::string& text);

  // A word without a variable reference is known before a run.
  static bool IsLiteral(const std::string& word) { return word.find("${") == std::string::npos; }
  // An empty argument or "-" keeps a layout property as it is.
  static bool Keeps(const std::string& word) { return word.empty() || word == "-"; }

  void NeedNumber(const std::string& word, const std::string& command, bool keepAllowed);
  void NeedFontWord(const std::string& word, const std::string& command);
  void NeedPicture(const std::string& word, const std::string& command);
  void NeedSourceFile(const std::string& word, const std::string& command, TSeverity severity);
  void NeedSection(const std::string& name, const std::string& how);
  void NeedPatchFile(const std::string& word);
  void SetsVariable(const std::string& word, bool expanded);
  // A variable read by name: an error when no line can ever set it.
  void NeedVariable(const std::string& name);
  // Words after the last one a command reads.
  void NoMoreWords(std::string rest, const std::string& command, const std::string& hint);

 private:
  TCheckResult& result_;
  std::set<std::string> checkedPatchFiles_;
};

// One command line (or the command of a TEST or FOREACH line).
void CheckCommandLine(TCheckContext& context, const std::string& line);
