#pragma once
// The subcommands of tlktool, each given its parsed command line. File names
// and texts are Windows-1250 here, as everywhere inside the program; what
// goes to the terminal is UTF-8. Failures are raised as ScriptError (the
// dispatcher prints them and returns exit status 1); a subcommand returns
// the exit status otherwise.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tlk/PatchedText.h"

namespace tlktool {

struct TConsole {
  std::ostream& out;  // results: UTF-8 text, or a patch file's bytes
  std::ostream& err;  // warnings, notes and errors (UTF-8)
};

// Entries First to Last, both included.
struct TEntryRange {
  int32_t First = 0;
  int32_t Last = 0;
};

struct TInfoOptions {
  std::string Table;
};

struct TShowOptions {
  std::string Table;
  std::vector<TEntryRange> Ranges;
  bool Json = false;
};

struct TExportOptions {
  std::string Table;
  std::string Output;  // empty: standard output
  std::optional<TEntryRange> Range;
  bool Utf8 = false;
};

struct TDiffOptions {
  std::string OldTable;
  std::string NewTable;
  std::string Output;  // empty: standard output
  bool Utf8 = false;
};

struct TPatchOptions {
  std::string Patch;
  std::string Source;
  std::string Target;
  bool MarkTokensAndLf = false;  // style BG2; else BG1
  std::optional<TLineBreakMode> Enter;
  bool StrRef = false;
  std::vector<std::pair<std::string, std::string>> Replacements;
  std::optional<int32_t> ProgressPoints;  // when given, progress is shown
};

int RunInfo(const TInfoOptions& options, TConsole& console);
int RunShow(const TShowOptions& options, TConsole& console);
int RunExport(const TExportOptions& options, TConsole& console);
int RunDiff(const TDiffOptions& options, TConsole& console);
int RunPatch(const TPatchOptions& options, TConsole& console);

// A message of the program (Windows-1250, maybe "File: <name>\r<text>") as
// one terminal line: "<name>: <text>" in UTF-8.
std::string TerminalMessage(const std::string& message);

}  // namespace tlktool
