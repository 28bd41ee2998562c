#pragma once
// Writing many pieces of memory one after another into a file with as few
// system calls as the system allows, without first copying them together.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fsys {

class TReplacingFile;

// Writes the pieces back to back from offset on. False when the file cannot
// take them all (disk full, an I/O error, or a piece whose memory is gone, as
// the bytes of a mapped file that was shortened meanwhile).
bool WritePiecesAt(TReplacingFile& file, int64_t offset, const std::string_view* pieces, size_t count);

}  // namespace fsys
