#pragma once
// What CopyFileData needs of a platform: copying the bytes of one open file
// into another. The rest of the copy (opening, the target written beside its
// place and moved there when complete) is shared, in CopyFileData.cpp.

#include <cstdint>

#include "os/FileSystem.h"
#include "os/NativeHandle.h"

namespace fsys::detail {

// Copies size bytes from the start of one open file to the same offsets of
// another. kReadFailed when the source ends early (it shrank) or a read
// fails, kWriteFailed when a write fails.
CopyResult CopyContent(TNativeHandle source, TNativeHandle target, int64_t size);

}  // namespace fsys::detail
