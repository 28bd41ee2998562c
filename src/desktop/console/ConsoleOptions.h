#pragma once
// The command line of setup-console, read into one record before anything
// runs: which mode, the answers and clicks for the run, the add-on's folder,
// and the first mistake in it, if any.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "journal/JournalUndo.h"

struct TConsoleOptions {
  bool help = false;
  bool version = false;
  bool json = false;
  bool trace = false;
  bool check = false;
  TUndoOptions undo;  // --force, --trust
  std::optional<std::string> undoJournal;  // as given (UTF-8)
  // Windows-1250, as the engine speaks.
  std::deque<std::string> answers;
  std::vector<std::string> clicks;
  std::vector<std::string> positional;
  // The first mistake found ("" when none); a --help or --version before it
  // still wins.
  std::string error;
};

// args are the command line in UTF-8, args[0] the program. Reading stops at
// --help, --version or the first mistake.
TConsoleOptions ParseConsoleOptions(const std::vector<std::string>& args);
