#pragma once
// Checks an add-on's Rules.txt without running it: reads the script and the
// files it names literally (pictures, copied files, patch files) from the
// current folder, the add-on's folder, and reports what would go wrong or be
// silently ignored in a run. Everything is looked up the way a run does it
// (the parser's word cutting, section look-up and number rule, the picture
// loader, the file system's path look-up); what depends on a variable's value
// cannot be known before a run and is not reported.

#include <string>
#include <vector>

#include "base/StringList.h"
#include "base/TextEncoding.h"

enum class TSeverity { Warning, Error };

struct TFinding {
  std::string File;     // Windows-1250, as the script names it
  int Line = 0;         // from 1; 0 when the finding is about the whole file
  std::string Section;  // the section the line is in; "" outside any
  TSeverity Severity = TSeverity::Error;
  std::string Text;  // Windows-1250
};

struct TCheckedFile {
  std::string File;
  TTextEncoding Encoding;
};

struct TCheckResult {
  std::vector<TCheckedFile> Files;  // every text file read, with the encoding it was read in
  std::vector<TFinding> Findings;   // in the order of the script's lines
  bool HasErrors() const;
};

// Checks Rules.txt of the current folder. Clicks are sections the run is to
// click after start-up (as given to the console runner).
TCheckResult CheckAddon(const std::vector<std::string>& clicks);

// The same for script lines already loaded (for tests and for a caller that
// read the file itself).
TCheckResult CheckScript(const TStringList& lines, const std::vector<std::string>& clicks);
