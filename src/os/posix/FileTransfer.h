#pragma once
// The copy and move primitives under CopyFileData, RenameNoReplace and
// TReplacingFile, on native names and open handles.

#include <cstdint>
#include <string>

#include "os/FileSystem.h"

namespace fsys::detail {

// Copies size bytes from the start of one open file to the same offsets of
// another: in the kernel where it can, else through a large buffer. Holes of
// a sparse source stay holes. kReadFailed when the source ends early or a read
// fails, kWriteFailed when a write fails.
CopyResult CopyContent(int sourceFd, int targetFd, int64_t size);

// Renames without ever replacing an existing entry. 0 on success, else errno
// (EEXIST when the new name exists).
int MoveWithoutReplacing(const std::string& fromNative, const std::string& toNative);

}  // namespace fsys::detail
