#pragma once
// Files other programs hold open: a running game holds its data, a virus
// scanner opens a file for a moment right after it is written. A refused
// replace or open is tried again for a couple of seconds; a file still held
// then is named with the programs holding it.

#include <functional>
#include <string>
#include <vector>

namespace win32 {

// The names of the programs that have the file open, as the system's Restart
// Manager tells them (Windows-1250, for a message); empty when it does not tell.
std::vector<std::string> ProgramsHolding(const std::wstring& file);

// Whether the running program has full (administrator) rights.
bool RunningElevated();

// Whether another program holds the file (an open for deletion with every
// sharing allowed is refused as a sharing violation), or the Restart Manager
// names a holder.
bool FileIsHeld(const std::wstring& file);

// Runs attempt (a call that sets the system's last error when it returns
// false) until it succeeds or fails for a cause other than a holder of file,
// waiting the held-file waits between attempts (fsys::HeldFileWaits). What a
// refusal is comes from fsys::ClassifyRefusal; an access denied counts as a
// holder only while replacing (accessDeniedMayBeHeld). Returns true on
// success; when the file is still held after the waits, raises the held-file
// error naming it; when a refused replace is a lack of rights and the program
// runs without full rights, raises the rights error naming the file's folder.
// Otherwise returns false with the system's last error kept.
bool RetryWhileHeld(const std::wstring& file, bool accessDeniedMayBeHeld, const std::function<bool()>& attempt);

}  // namespace win32
