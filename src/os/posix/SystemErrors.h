#pragma once
// How the POSIX files of the operating-system layer turn a system error into
// the code of the I/O error that the scripts see (see fsys::WinError).

namespace fsys {

// Maps an errno value to the code of the I/O error. A value with no mapping
// keeps its own number, unless that number has a text of its own in the I/O
// error table, which would then tell the user something false.
int ErrnoToWinError(int err);

}  // namespace fsys
