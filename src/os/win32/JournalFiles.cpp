#include "os/JournalFiles.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "os/FileSystem.h"
#include "os/win32/FileStamp.h"
#include "os/win32/Handle.h"
#include "os/win32/WideText.h"

// Native names on Windows are the UTF-8 form of the wide names; every call
// below turns them back into UTF-16 for the wide-character functions.

namespace fsys {

namespace {

std::wstring Wide(const std::string& native) { return win32::WideFromUtf8(native); }

bool WriteAll(HANDLE file, std::string_view data) {
  while (!data.empty()) {
    DWORD chunk = data.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(data.size());
    DWORD done = 0;
    if (!::WriteFile(file, data.data(), chunk, &done, nullptr) || done == 0) return false;
    data.remove_prefix(done);
  }
  return true;
}

// The entry itself, to ask about it: a symbolic link (reparse point) is
// opened, not followed.
win32::THandle OpenEntry(const std::string& native) {
  return win32::THandle(::CreateFileW(Wide(native).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

}  // namespace

TFileStamp StampOf(const std::string& native) {
  win32::THandle file = OpenEntry(native);
  return file.valid() ? win32::StampOfHandle(file.get()) : TFileStamp{};
}

TFileStamp StampOfFileIn(const std::string& native, const TFileStamp& folder) {
  if (!folder.exists) return StampOf(native);
  win32::THandle file = OpenEntry(native);
  return file.valid() ? win32::StampOfHandleOn(file.get(), folder.volumeId) : TFileStamp{};
}

std::string FullNativeName(const std::string& native) {
  // GetFullPathNameW drops "." and "name\.." by the letter, as the journal wants.
  std::wstring wide = Wide(native);
  DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return native;
  std::wstring full(size, L'\0');
  DWORD got = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (got == 0 || got >= size) return native;
  full.resize(got);
  return win32::Utf8FromWide(full);
}

// A write through a name replaces what the name holds, a symbolic link
// included (os/win32/ReplacingFile.cpp renames the new file over it), so the
// name itself is what changes.
std::string WrittenFile(const std::string& native) { return native; }

std::string FullNativePath(std::string_view cp1250Path) { return FullNativeName(NativePath(cp1250Path)); }

TKeepResult KeepContentAs(const std::string& native, const std::string& keptNative) {
  std::wstring from = Wide(native), kept = Wide(keptNative);
  // A symbolic link is kept as the link (a hard link would be to its target on Windows).
  if (StampOf(native).isLink)
    return ::CopyFileExW(from.c_str(), kept.c_str(), nullptr, nullptr, nullptr,
                         COPY_FILE_COPY_SYMLINK | COPY_FILE_FAIL_IF_EXISTS)
               ? TKeepResult::kCopied
               : TKeepResult::kFailed;
  if (::CreateHardLinkW(kept.c_str(), from.c_str(), nullptr)) return TKeepResult::kLinked;
  DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return TKeepResult::kFailed;
  // A file system without hard links (FAT, another volume) gets a copy.
  return ::CopyFileW(from.c_str(), kept.c_str(), TRUE) ? TKeepResult::kCopied : TKeepResult::kFailed;
}

bool DeleteFileNative(const std::string& native) { return ::DeleteFileW(Wide(native).c_str()) != 0; }
bool MakeFolderNative(const std::string& native) { return ::CreateDirectoryW(Wide(native).c_str(), nullptr) != 0; }
bool FolderIsEmpty(const std::string& native) {
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW((Wide(native) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  win32::TFindHandle closer(search);
  do {
    std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") return false;
  } while (::FindNextFileW(search, &found));
  return true;
}

bool ReadNativeFile(const std::string& native, int64_t maxSize, std::string& content) {
  win32::THandle file(::CreateFileW(Wide(native).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size;
  if (!file.valid() || !::GetFileSizeEx(file.get(), &size) || size.QuadPart > maxSize) return false;
  content.resize(static_cast<size_t>(size.QuadPart));
  size_t got = 0;
  while (got < content.size()) {
    DWORD want = content.size() - got > 0x40000000 ? 0x40000000 : static_cast<DWORD>(content.size() - got);
    DWORD n = 0;
    if (!::ReadFile(file.get(), content.data() + got, want, &n, nullptr)) return false;
    if (n == 0) break;
    got += n;
  }
  content.resize(got);
  return true;
}

std::string UtcTimeText() {
  SYSTEMTIME now;
  ::GetSystemTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u UTC", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  return text;
}

void KillProcessNow() {
  ::TerminateProcess(::GetCurrentProcess(), 137);
  std::_Exit(137);
}

std::unique_ptr<TAppendFile> TAppendFile::Open(const std::string& native) {
  // Writing (not only appending), so a torn end can be cut away; each
  // append goes to the end, and nobody else may write while it is open.
  HANDLE file = ::CreateFileW(Wide(native).c_str(), FILE_APPEND_DATA | FILE_WRITE_DATA | SYNCHRONIZE,
                              FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<TAppendFile>(new TAppendFile(file));
}

TAppendFile::~TAppendFile() { ::CloseHandle(fd_); }

bool TAppendFile::Append(std::string_view text) {
  LARGE_INTEGER end{}, zero{};
  if (!::SetFilePointerEx(fd_, zero, &end, FILE_END)) return false;
  if (WriteAll(fd_, text)) return true;
  // Part of the text may have been written (a full disk): it is cut away again.
  DWORD error = ::GetLastError();
  CutTo(end.QuadPart);
  ::SetLastError(error);
  return false;
}

bool TAppendFile::CutTo(int64_t length) {
  LARGE_INTEGER at;
  at.QuadPart = length;
  return ::SetFilePointerEx(fd_, at, nullptr, FILE_BEGIN) && ::SetEndOfFile(fd_);
}

bool TAppendFile::Sync() { return ::FlushFileBuffers(fd_) != 0; }

}  // namespace fsys
