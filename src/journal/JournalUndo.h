#pragma once
// Undoing what an install journal recorded, newest first. A change that was
// changed again after it was recorded (another add-on patched the same talk
// table, the player edited a file) is left as it is and reported, unless
// forced. While it works, undo appends an "undone" record after each step, so
// an undo that is itself cut short goes on where it stopped when run again.
// When nothing is left, the journal and its backup folder are removed; else
// the journal keeps only the changes left.

#include <cstdint>
#include <string>
#include <vector>

class TSystemServices;

struct TUndoLeft {
  std::string place;   // a file or folder, or a registry value or key (Windows-1250)
  std::string reason;  // why it was left
};

struct TUndoReport {
  int undone = 0;
  std::vector<TUndoLeft> left;
  bool journalRemoved = false;
};

// Undoes the records numbered from `from` on (every record when 0). Raises a
// ScriptError, before anything is undone, when the journal is missing or
// damaged.
// The registry changes are undone on the services' registry.
TUndoReport UndoJournal(TSystemServices& services, const std::string& nativeJournal, bool force, int64_t from = 0);

// The message that lists what was left, for the user (Windows-1250).
std::string UndoLeftMessage(const TUndoReport& report);
