#pragma once
// Setting aside disk space for a file that is about to be written, and
// giving it its final size.

#include <cstdint>

namespace fsys {

class TReplacingFile;

// Asks the file system to allocate the file's first size bytes now, so that
// the writes that follow need not allocate block by block; a file shorter
// than size grows to it (zero bytes). Only a hint: false where the system
// cannot (no support, no space), and the writes then allocate as usual.
bool ReserveFileSpace(TReplacingFile& file, int64_t size);

// Cuts the file to size bytes (or extends it with zero bytes).
bool SetFileSize(TReplacingFile& file, int64_t size);

}  // namespace fsys
