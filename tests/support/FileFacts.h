#pragma once
// What a test looks at of a file, asked of the system directly: its
// modification time (of the entry itself, a symbolic link not followed) and
// which file it is (two names of one file by hard links are the same); and
// symbolic links made as the system makes them.

#include <cstdint>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

// The modification time in the system's own steps.
inline int64_t ModifiedTimeOf(const std::filesystem::path& name) {
#ifdef _WIN32
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) return -1;
  return static_cast<int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
#else
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
}

// The file's identity on its volume; "" when there is no such file.
inline std::string FileIdOf(const std::filesystem::path& name) {
#ifdef _WIN32
  HANDLE file = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  BY_HANDLE_FILE_INFORMATION info;
  bool known = ::GetFileInformationByHandle(file, &info);
  ::CloseHandle(file);
  if (!known) return "";
  return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
         std::to_string(info.nFileIndexLow);
#else
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return "";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
#endif
}

// A symbolic link at name to target (a relative target is taken from the link's folder).
inline bool MakeSymbolicLink(const std::string& target, const std::string& name) {
#ifdef _WIN32
  std::filesystem::path link(name), to(target);
  // Windows 10 and Wine make it without the administrators' privilege when asked so.
  const DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  return ::CreateSymbolicLinkW(link.make_preferred().c_str(), to.make_preferred().c_str(), kUnprivileged) != 0;
#else
  std::error_code error;
  std::filesystem::create_symlink(target, name, error);
  return !error;
#endif
}

inline bool IsSymbolicLink(const std::filesystem::path& name) {
#ifdef _WIN32
  DWORD attributes = ::GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
  return std::filesystem::is_symlink(name);
#endif
}
