// Files and folders on Windows: the system itself ignores letter case,
// accepts "\" and "/", drops the blanks and dots that end a name and matches
// wildcards, so script names go to it as they are, only widened to UTF-16.

#include "os/FileSystem.h"

#include <windows.h>

#include <algorithm>

#include "base/ScriptError.h"
#include "base/Text.h"
#include "os/FileRefusals.h"
#include "os/win32/Handle.h"
#include "os/win32/HeldFiles.h"
#include "os/win32/ScriptNames.h"
#include "os/win32/WideText.h"

namespace fsys {

namespace {

bool IsDirectoryAttr(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::string NativePath(std::string_view ansiPath) { return win32::Utf8FromWide(win32::WidePath(ansiPath)); }

TResolvedPath::TResolvedPath(std::string_view ansiPath) : native_(NativePath(ansiPath)) {}

bool DirectoryExists(std::string_view ansiPath) {
  if (ansiPath.empty()) return false;
  return IsDirectoryAttr(::GetFileAttributesW(win32::WidePath(ansiPath).c_str()));
}

std::vector<FoundEntry> FindEntries(std::string_view ansiPattern) {
  std::vector<FoundEntry> found;
  if (ansiPattern.empty()) return found;
  char last = ansiPattern.back();
  if (last == '\\' || last == '/') return found;
  std::wstring pattern = win32::WidePath(ansiPattern);
  size_t cut = pattern.find_last_of(L"\\/:");
  const std::wstring folder = cut == std::wstring::npos ? std::wstring() : pattern.substr(0, cut + 1);
  WIN32_FIND_DATAW data;
  // The system's own matching: letter case ignored, "*.*" is every name.
  win32::TFindHandle find(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                             FindExSearchNameMatch, nullptr, 0));
  if (!find.valid()) return found;
  std::vector<std::pair<std::wstring, bool>> names;
  do {
    names.emplace_back(data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (::FindNextFileW(find.get(), &data));
  // "." and ".." first, then the rest in the order of their characters, as
  // on every file system (the system gives them in its own order).
  auto rank = [](const std::wstring& n) { return n == L"." ? 0 : n == L".." ? 1 : 2; };
  std::sort(names.begin(), names.end(), [&](const auto& a, const auto& b) {
    int ra = rank(a.first), rb = rank(b.first);
    return ra != rb ? ra < rb : a.first < b.first;
  });
  // A name the code page lacks letters for is never narrowed with "?" (a
  // wildcard, and another name): its short name stands for it.
  for (const auto& [name, isDirectory] : names) found.push_back({win32::ShortComponent(folder, name), isDirectory});
  return found;
}

bool FileExists(std::string_view ansiPath) {
  std::vector<FoundEntry> entries = FindEntries(ansiPath);
  return !entries.empty() && !entries.front().isDirectory;
}

int SetCurrentDir(std::string_view ansiPath) {
  if (ansiPath.empty()) return kErrorFileNotFound;
  if (::SetCurrentDirectoryW(win32::WidePath(ansiPath).c_str())) return 0;
  return win32::IoErrorCode(::GetLastError());
}

int MakeFolder(std::string_view ansiPath) {
  if (ansiPath.empty()) return kErrorPathNotFound;
  if (::CreateDirectoryW(win32::WidePath(ansiPath).c_str(), nullptr)) return 0;
  DWORD error = ::GetLastError();
  if (error == ERROR_ACCESS_DENIED) {
    // The folder it goes in refuses a new entry: rights, for a program without them.
    std::string_view trimmed = ansiPath;
    while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.remove_suffix(1);
    size_t cut = trimmed.find_last_of("\\/");
    std::string parent = cut == std::string_view::npos ? std::string(".") : std::string(trimmed.substr(0, cut == 0 ? 1 : cut));
    std::string text = RightsText("The folder " + parent, win32::RunningElevated());
    if (!text.empty()) throw ScriptError(text);
  }
  return win32::IoErrorCode(error);
}

bool RemoveFolder(std::string_view ansiPath) {
  return !ansiPath.empty() && ::RemoveDirectoryW(win32::WidePath(ansiPath).c_str());
}

bool RemoveFile(std::string_view ansiPath) {
  return !ansiPath.empty() && ::DeleteFileW(win32::WidePath(ansiPath).c_str());
}

}  // namespace fsys
