#include "os/win32/WideText.h"

#include <windows.h>

#include "base/CodePage.h"
#include "os/FileSystem.h"

namespace win32 {

std::wstring WidePath(std::string_view cp1250Path) {
  std::wstring wide = Widen(cp1250Path);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  // A name past the old limit of 260 characters goes in the long form, which
  // takes a full name without "." or ".." (the system makes it so first).
  constexpr size_t kShortLimit = MAX_PATH - 12;  // room for the 8.3 name CreateDirectory wants
  if (wide.size() < kShortLimit || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  DWORD need = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (need == 0) return wide;
  std::wstring full(need, L'\0');
  DWORD got = ::GetFullPathNameW(wide.c_str(), need, full.data(), nullptr);
  if (got == 0 || got >= need) return wide;
  full.resize(got);
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

int IoErrorCode(unsigned long winError) {
  switch (winError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return fsys::kIoErrorDiskFull;
    // Their numbers name other causes in the I/O error table.
    case 100:
    case 101:
    case 106: return fsys::kErrorGenFailure;
    default: return static_cast<int>(winError);
  }
}

}  // namespace win32
