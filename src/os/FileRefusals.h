#pragma once
// What the program tells the player when the system refuses a change: a file
// held open by another program (a running game, a virus scanner for a moment
// after a write), a folder or key that needs administrator rights, a name
// the scripts' code page cannot hold. One rule for every platform and the tests.

#include <string>
#include <vector>

namespace fsys {

// Why a replace or an open was refused.
enum class TRefusal {
  kHeld,    // another program has the file open: wait a little, then name it
  kRights,  // the place is closed to this program's rights
  kOther,   // anything else: fails at once with the command's own error
};

// The cause of a refusal with the system error code (fsys::WinError). A
// sharing or lock violation is a holder. Windows reports a replace over a
// file held open as access denied, so access denied is a holder too, unless
// nothing holds the file (holderFound: the system names a program that has it
// open, or an open of it is refused as a sharing violation) and the place
// itself refuses this program (placeRefusesUs: the folder refuses a new file,
// or the file an open for deletion): then rights are the cause.
TRefusal ClassifyRefusal(int winError, bool holderFound, bool placeRefusesUs);

// The waits, in milliseconds, between the attempts at a refused replace or
// open whose cause is a holder: growing, a couple of seconds in all.
const std::vector<int>& HeldFileWaits();

// The error for a file still held after the waits: names the file and, when
// the system can tell, the programs that hold it.
std::string HeldFileText(const std::string& file, const std::vector<std::string>& holders);

// The error for a change refused for lack of rights, naming the folder or
// registry key; when the program already runs with full rights, "" (the
// command's own error stands: more rights would not help).
std::string RightsText(const std::string& place, bool elevated);

// The error for a name with letters the scripts' code page cannot hold, naming
// the folder, and what to do.
std::string UnwritableNameText(const std::string& folder);

}  // namespace fsys
