// Copying a file's content, and renaming without replacing.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Text.h"
#include "os/win32/FileIdentity.h"
#include "os/win32/WideText.h"
#include "os/CopyContent.h"
#include "os/FileSystem.h"

namespace fsys {
namespace {

// The copy buffer: big enough that a large file takes few calls, small
// enough to stay in the processor's cache on its way through.
constexpr size_t kCopyBuffer = 256 * 1024;

bool RewindFile(HANDLE h) {
  LARGE_INTEGER start{};
  return ::SetFilePointerEx(h, start, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

// Through a buffer, at the files' own positions from their start: a read or
// write at an explicit offset costs Wine a round trip to its server each, and
// Windows reads ahead for plain sequential reads. Tells a failed read (or a
// source that ended early) from a failed write.
CopyResult detail::CopyContent(TNativeHandle in, TNativeHandle out, int64_t size) {
  if (!RewindFile(in)) return CopyResult::kReadFailed;
  if (!RewindFile(out)) return CopyResult::kWriteFailed;
  std::vector<char> buffer(static_cast<size_t>(std::clamp<int64_t>(size, 1, kCopyBuffer)));
  for (int64_t offset = 0; offset < size;) {
    DWORD want = static_cast<DWORD>(std::min<int64_t>(size - offset, static_cast<int64_t>(buffer.size())));
    DWORD got = 0;
    // A read that fails or finds the end early: the source shrank or broke.
    if (!::ReadFile(in, buffer.data(), want, &got, nullptr) || got == 0) return CopyResult::kReadFailed;
    for (DWORD put = 0, done = 0; put < got; put += done)
      if (!::WriteFile(out, buffer.data() + put, got - put, &done, nullptr) || done == 0) return CopyResult::kWriteFailed;
    offset += got;
  }
  LARGE_INTEGER now;
  if (!::GetFileSizeEx(in, &now) || now.QuadPart < size) return CopyResult::kReadFailed;
  return CopyResult::kCopied;
}

namespace {

// 0 on success, else the Windows error.
int MoveWithoutReplacing(const std::string& fromNative, const std::string& toNative) {
  // Without MOVEFILE_REPLACE_EXISTING an existing name is never replaced; a
  // file (not a folder) moves to another volume by copying.
  if (::MoveFileExW(win32::WideFromUtf8(fromNative).c_str(), win32::WideFromUtf8(toNative).c_str(),
                    MOVEFILE_COPY_ALLOWED))
    return 0;
  return static_cast<int>(::GetLastError());
}

}  // namespace

namespace {

// The folder part of a script name, with its separator, and the last component.
void SplitLast(std::string_view path, std::string_view& dir, std::string_view& name) {
  size_t cut = path.find_last_of("\\/");
  dir = cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
  name = cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// True when the new name is the old entry itself, perhaps in other letter case.
bool IsSameEntry(std::string_view ansiOld, std::string_view ansiNew) {
  std::string_view oldDir, oldName, newDir, newName;
  SplitLast(ansiOld, oldDir, oldName);
  SplitLast(ansiNew, newDir, newName);
  return text::SameTextCp1250(std::string(oldName), std::string(newName)) && win32::SameNamedFile(ansiOld, ansiNew) &&
         win32::SameNamedFile(oldDir.empty() ? "." : oldDir, newDir.empty() ? "." : newDir);
}

}  // namespace

bool RenameNoReplace(std::string_view ansiOld, std::string_view ansiNew) {
  if (ansiOld.empty() || ansiNew.empty()) return false;
  std::string from = NativePath(ansiOld), to = NativePath(ansiNew);
  if (IsSameEntry(ansiOld, ansiNew)) {
    if (ansiOld == ansiNew) return true;
    // Only the letter case changes. Not every file system does that in one
    // step (Wine's leaves the old case), so the entry goes by a free name.
    std::string aside = from + ".case-" + std::to_string(::GetCurrentProcessId());
    if (MoveWithoutReplacing(from, aside) != 0) return false;
    if (MoveWithoutReplacing(aside, to) == 0) return true;
    MoveWithoutReplacing(aside, from);
    return false;
  }
  return MoveWithoutReplacing(from, to) == 0;
}

}  // namespace fsys
