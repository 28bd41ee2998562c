#pragma once
// The script interpreter: finds sections, runs their lines, cuts and expands
// words, and hands each command word to its command set.

#include <string>

#include "base/StringList.h"
#include "engine/CommandSet.h"
#include "engine/ScriptObserver.h"
#include "engine/SectionIndex.h"

class TCommandParser {
 public:
  // Stores the lines, the commands and who watches the run (all borrowed) and
  // empties _CMD_PARAMS.
  TCommandParser(const TStringList& lines, TCommandSet& commands,
                 TScriptObserver& observer = TScriptObserver::Nobody());

  void RunSection(const std::string& Name);
  void ExecuteCommand(const std::string& Line);

  static std::string ExtractWord(std::string& Text, const std::string& Delimiters);
  static std::string NextWord(std::string& Text) { return ExtractWord(Text, " "); }
  static std::string Expand(const std::string& Text);

  int CurrentLine = 0;

  // Sections that run each other nest at most this deep.
  static constexpr int kMaxSectionDepth = 1000;

 private:
  const TStringList& Lines;
  TSectionIndex sections_{Lines};
  TCommandSet& commands_;
  TScriptObserver& observer_;
  int depth_ = 0;
  bool inOutermostSection_ = false;
};
