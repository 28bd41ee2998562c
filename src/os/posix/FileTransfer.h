#pragma once
// The copy and move primitives under CopyFileData, RenameNoReplace and
// TReplacingFile, on native names and open handles.

#include <cstdint>
#include <string>

#include "os/CopyContent.h"
#include "os/FileSystem.h"

namespace fsys::detail {

// CopyContent (os/CopyContent.h) copies in the kernel where it can, else
// through a large buffer; holes of a sparse source stay holes.

// Renames without ever replacing an existing entry. 0 on success, else errno
// (EEXIST when the new name exists).
int MoveWithoutReplacing(const std::string& fromNative, const std::string& toNative);

}  // namespace fsys::detail
