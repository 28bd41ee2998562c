#pragma once
// Whether two handles or names lead to the same file, whatever names led to them.

#include <windows.h>

#include <string_view>

#include "os/win32/Handle.h"
#include "os/win32/WideText.h"

namespace win32 {

inline bool SameFileIdentity(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION ia, ib;
  return ::GetFileInformationByHandle(a, &ia) && ::GetFileInformationByHandle(b, &ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

// True when both script names lead to the same existing file or folder.
inline bool SameNamedFile(std::string_view cp1250A, std::string_view cp1250B) {
  auto open = [](std::string_view name) {
    // Only to ask about it, whoever else has it open; folders too.
    return THandle(::CreateFileW(WidePath(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  };
  THandle a = open(cp1250A), b = open(cp1250B);
  return a.valid() && b.valid() && SameFileIdentity(a.get(), b.get());
}

}  // namespace win32
