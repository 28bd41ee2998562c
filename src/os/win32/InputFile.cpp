// A file opened for reading.

#include <windows.h>

#include <algorithm>

#include "os/win32/HeldFiles.h"
#include "os/win32/WideText.h"
#include "os/FileSystem.h"

namespace fsys {

std::unique_ptr<TInputFile> TInputFile::Open(std::string_view ansiPath) {
  if (ansiPath.empty()) return nullptr;
  // Others may go on reading, writing and renaming it, as on POSIX. A folder
  // cannot be opened this way at all.
  // A file another program holds without sharing is tried again for a while.
  const std::wstring name = win32::WidePath(ansiPath);
  HANDLE h = INVALID_HANDLE_VALUE;
  if (!win32::RetryWhileHeld(name, false, [&] {
        h = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return h != INVALID_HANDLE_VALUE;
      }))
    return nullptr;
  if (::GetFileType(h) != FILE_TYPE_DISK) {  // a device or pipe name such as CON or NUL
    ::CloseHandle(h);
    return nullptr;
  }
  return std::unique_ptr<TInputFile>(new TInputFile(h));
}

TInputFile::~TInputFile() { ::CloseHandle(handle_); }

int64_t TInputFile::Size() const {
  LARGE_INTEGER size;
  return ::GetFileSizeEx(handle_, &size) ? size.QuadPart : -1;
}

int64_t TInputFile::ReadAt(int64_t offset, void* buffer, size_t size) const {
  size_t total = 0;
  while (total < size) {
    OVERLAPPED at{};
    uint64_t position = static_cast<uint64_t>(offset) + total;
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD want = static_cast<DWORD>(std::min<size_t>(size - total, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(handle_, static_cast<char*>(buffer) + total, want, &got, &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      return -1;
    }
    if (got == 0) break;
    total += got;
  }
  return static_cast<int64_t>(total);
}

}  // namespace fsys
