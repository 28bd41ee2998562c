#pragma once
// Undoing what an install journal recorded, newest first. A change that was
// changed again after it was recorded (another add-on patched the same talk
// table, the player edited a file) is left as it is and reported, unless
// forced. While it works, undo appends an "undone" record after each step, so
// an undo that is itself cut short goes on where it stopped when run again.
// When nothing is left, the journal and its backup folder are removed; else
// the journal keeps only the changes left.
//
// Undo trusts the journal only as far as its writers: a journal or backup
// folder that someone other than the runner (or the administrators) could
// change is refused unless the runner trusts them explicitly. It works in the
// folders the install recorded (their identities are in the records) and
// leaves a change whose folder is another one now (a link put in its place).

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
  bool nothingToUndo = false;  // the journal does not exist (undone already, or never written)
  std::vector<std::string> notes;  // what the player should know besides (Windows-1250)
};

struct TUndoOptions {
  bool force = false;        // undo changes made again since, too
  bool trustOthers = false;  // undo a journal others could have changed
  int64_t from = 0;          // undo the records numbered from here on (every record when 0)
};

// Raises a ScriptError, before anything is undone, when the journal is
// damaged, cannot be read, or is not to be trusted. A missing journal is
// nothing to undo (report.nothingToUndo). The registry changes are undone on
// the services' registry.
TUndoReport UndoJournal(TSystemServices& services, const std::string& nativeJournal, const TUndoOptions& options);

// The message that lists what was left and the notes, for the user (Windows-1250).
std::string UndoLeftMessage(const TUndoReport& report);
// The message for a journal that does not exist (Windows-1250).
std::string NothingToUndoMessage(const std::string& nativeJournal);
