// Setting aside space and setting the size through the handle, without
// moving its current position.

#include "os/FileSpace.h"

#include <windows.h>

#include "os/FileSystem.h"

namespace fsys {

namespace {

bool SetEnd(HANDLE h, int64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  return ::SetFileInformationByHandle(h, FileEndOfFileInfo, &end, sizeof end) != 0;
}

}  // namespace

bool ReserveFileSpace(TReplacingFile& file, int64_t size) {
  HANDLE h = file.NativeHandle();
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = size;
  // Some file systems (and Wine) cannot set the allocation alone; growing
  // the file sets the space aside all the same.
  ::SetFileInformationByHandle(h, FileAllocationInfo, &allocation, sizeof allocation);
  LARGE_INTEGER now;
  // A shorter file grows to the size, as POSIX fallocate makes it.
  return ::GetFileSizeEx(h, &now) && (now.QuadPart >= size || SetEnd(h, size));
}

bool SetFileSize(TReplacingFile& file, int64_t size) { return SetEnd(file.NativeHandle(), size); }

}  // namespace fsys
