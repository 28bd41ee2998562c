#include <algorithm>

#include "base/ScriptError.h"
#include "os/FileSystem.h"

namespace fsys {

std::string ReadWholeFile(std::string_view cp1250Path) {
  std::unique_ptr<TInputFile> file = TInputFile::Open(cp1250Path);
  if (!file) throw ScriptError("Cannot open file " + std::string(cp1250Path));
  // Read at its known size in one piece; a file that grows meanwhile is
  // read on to its end, one that shrinks gives what it still holds.
  std::string data(static_cast<size_t>(std::max<int64_t>(file->Size(), 0)), '\0');
  int64_t got = file->ReadAt(0, data.data(), data.size());
  if (got < 0) throw ScriptError("Stream read error");
  data.resize(static_cast<size_t>(got));
  char buf[65536];
  for (int64_t offset = got;; offset += got) {
    got = file->ReadAt(offset, buf, sizeof buf);
    if (got < 0) throw ScriptError("Stream read error");
    if (got == 0) break;
    data.append(buf, static_cast<size_t>(got));
  }
  return data;
}

}  // namespace fsys
