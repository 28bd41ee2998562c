// fallocate where Linux has it; elsewhere the space is allocated by the writes.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "os/FileSpace.h"
#include "os/FileSystem.h"

namespace fsys {

bool ReserveFileSpace(TReplacingFile& file, int64_t size) {
#if defined(__linux__)
  int result;
  do {
    result = ::fallocate(file.NativeHandle(), 0, 0, size);
  } while (result != 0 && errno == EINTR);
  return result == 0;
#else
  (void)file;
  (void)size;
  return false;
#endif
}

bool SetFileSize(TReplacingFile& file, int64_t size) {
  int result;
  do {
    result = ::ftruncate(file.NativeHandle(), size);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace fsys
