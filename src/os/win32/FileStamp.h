#pragma once
// The journal's file stamps from Win32 handles, and its nanosecond dates as
// the system's FILETIME (100 ns steps since 1601-01-01).

#include <windows.h>
#include <winternl.h>

#include <cstdint>

#include "os/JournalFiles.h"

namespace win32 {

constexpr int64_t kEpochDifference100ns = 116444736000000000LL;

inline int64_t NsFromFileTime(const FILETIME& t) {
  int64_t ticks = (static_cast<int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  return (ticks - kEpochDifference100ns) * 100;
}

inline FILETIME FileTimeFromNs(int64_t ns) {
  int64_t ticks = ns / 100 + kEpochDifference100ns;
  FILETIME t;
  t.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
  t.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  return t;
}

// The stamp of what the handle has open; not existing when it cannot be asked.
inline fsys::TFileStamp StampOfHandle(HANDLE file) {
  fsys::TFileStamp stamp;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file, &info)) return stamp;
  stamp.exists = true;
  stamp.isFolder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  stamp.isLink = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  stamp.size = (static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stamp.modifiedNs = NsFromFileTime(info.ftLastWriteTime);
  stamp.volumeId = info.dwVolumeSerialNumber;
  stamp.fileId = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return stamp;
}

// The same for a file on the volume the caller names, which it knows from the
// file's folder: size, date and file number are asked without the volume.
inline fsys::TFileStamp StampOfHandleOn(HANDLE file, uint64_t volumeId) {
  using QueryFunction = NTSTATUS NTAPI(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
  // The file number has no question of its own in kernel32; ntdll is in every process.
  static QueryFunction* const query = reinterpret_cast<QueryFunction*>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
  FILE_BASIC_INFO basic;
  FILE_STANDARD_INFO standard;
  FILE_INTERNAL_INFORMATION number;
  IO_STATUS_BLOCK status;
  if (!query || !::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
      !::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ||
      query(file, &status, &number, sizeof number, FileInternalInformation) < 0)
    return StampOfHandle(file);
  fsys::TFileStamp stamp;
  stamp.exists = true;
  stamp.isFolder = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  stamp.isLink = (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  stamp.size = standard.EndOfFile.QuadPart;
  FILETIME written;
  written.dwLowDateTime = basic.LastWriteTime.LowPart;
  written.dwHighDateTime = static_cast<DWORD>(basic.LastWriteTime.HighPart);
  stamp.modifiedNs = NsFromFileTime(written);
  stamp.volumeId = volumeId;
  stamp.fileId = static_cast<uint64_t>(number.IndexNumber.QuadPart);
  return stamp;
}

}  // namespace win32
