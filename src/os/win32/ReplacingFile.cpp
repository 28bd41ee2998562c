// A new file that takes its target's place only when complete: the content
// goes to a hidden file beside the target, which the commit renames over it.
// Windows has no unnamed files, so a program killed on the way leaves its
// hidden file behind; every other way out removes it.

#include <windows.h>

#include <algorithm>
#include <string>

#include "os/win32/FileIdentity.h"
#include "base/ScriptError.h"
#include "os/FileRefusals.h"
#include "os/win32/Handle.h"
#include "os/win32/HeldFiles.h"
#include "os/win32/WideText.h"
#include "os/FileSystem.h"

namespace fsys {

namespace {

// The folder part of a wide name, with its "\" ("" for a bare name), and the last component.
void SplitWide(const std::wstring& path, std::wstring& dir, std::wstring& name) {
  size_t cut = path.find_last_of(L"\\/:");
  dir = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
  name = cut == std::wstring::npos ? path : path.substr(cut + 1);
}

bool WriteAll(HANDLE h, const char* p, size_t size, OVERLAPPED* at) {
  while (size > 0) {
    DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    DWORD done = 0;
    if (!::WriteFile(h, p, want, &done, at) || done == 0) return false;
    p += done;
    size -= done;
    if (at) {
      uint64_t next = (uint64_t{at->OffsetHigh} << 32 | at->Offset) + done;
      at->Offset = static_cast<DWORD>(next);
      at->OffsetHigh = static_cast<DWORD>(next >> 32);
    }
  }
  return true;
}

}  // namespace

// An existing target is looked at only when the commit finds one (see
// Commit): most targets of an install are new, and each look-up of a name
// that does not exist costs Wine a search of the whole folder.
std::unique_ptr<TReplacingFile> TReplacingFile::Create(const TResolvedPath& resolved, const TInputFile* source) {
  const std::string& native = resolved.Native();
  if (native.empty()) return nullptr;
  char last = native.back();
  if (last == '\\' || last == '/') return nullptr;
  std::wstring target = win32::WideFromUtf8(native);
  std::wstring dir, base;
  SplitWide(target, dir, base);
  constexpr size_t kMaxBase = 200;  // a component may have 255 characters; the decoration takes the rest
  if (base.size() > kMaxBase) base.resize(kMaxBase);
  std::wstring stem = dir + L"." + base + L".partial-" + std::to_wstring(::GetCurrentProcessId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring temp = attempt == 0 ? stem : stem + L"-" + std::to_wstring(attempt);
    HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      std::unique_ptr<TReplacingFile> file(new TReplacingFile(h, win32::Utf8FromWide(temp), win32::Utf8FromWide(target)));
      file->source_ = source;
      return file;
    }
    // A name left by an earlier process of the same number is skipped.
    DWORD err = ::GetLastError();
    if (err == ERROR_ACCESS_DENIED) {
      // The folder refuses a new file: it needs rights this program may lack.
      std::string folder = win32::Narrow(dir.empty() ? std::wstring(L".") : dir);
      std::string text = fsys::RightsText("The folder " + folder, win32::RunningElevated());
      if (!text.empty()) throw ScriptError(text);
    }
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) return nullptr;
  }
  return nullptr;
}

TReplacingFile::~TReplacingFile() {
  Close();
  if (!committed_ && !tempPath_.empty()) ::DeleteFileW(win32::WideFromUtf8(tempPath_).c_str());
}

bool TReplacingFile::Write(const void* data, size_t size) {
  return WriteAll(handle_, static_cast<const char*>(data), size, nullptr);
}

// The handle is synchronous, so the write also moves the current position
// past what it wrote; the talk-table writer, the one user, never mixes the two.
bool TReplacingFile::WriteAt(int64_t offset, const void* data, size_t size) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return WriteAll(handle_, static_cast<const char*>(data), size, &at);
}

bool TReplacingFile::Close() {
  if (handle_ == INVALID_HANDLE_VALUE) return true;
  HANDLE h = handle_;
  handle_ = INVALID_HANDLE_VALUE;
  // The file loses its hiding as it takes the target's place.
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  ::SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
  return ::CloseHandle(h) != 0;
}

namespace {

// Whether an existing target may be replaced: a file that may be written,
// not a folder or a device such as CON, and not the file the content was
// read from, whatever name leads to it.
bool MayReplace(const std::wstring& target, const TInputFile* source) {
  DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // gone meanwhile: the move makes it anew
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
  win32::THandle existing(::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
  if (!existing.valid()) return !source;  // the move itself says whether it may
  if (::GetFileType(existing.get()) != FILE_TYPE_DISK) return false;
  return !source || !win32::SameFileIdentity(existing.get(), source->NativeHandle());
}

}  // namespace

bool TReplacingFile::Commit(TFlush flush) {
  if (committed_) return true;
  bool toDisk = flush == TFlush::kToDisk;
  if (toDisk && !::FlushFileBuffers(handle_)) return false;
  if (!Close()) return false;
  DWORD writeThrough = toDisk ? MOVEFILE_WRITE_THROUGH : 0;
  const std::wstring from = win32::WideFromUtf8(tempPath_), to = win32::WideFromUtf8(targetPath_);
  // A move that never replaces is what a new target needs, and it finds out
  // in the same look-up whether the target exists.
  if (::MoveFileExW(from.c_str(), to.c_str(), writeThrough)) return committed_ = true;
  if (!MayReplace(to, source_)) {
    targetRefused_ = true;
    return false;
  }
  // A target another program holds open is refused (as access denied): it is
  // tried again for a while, then named with its holder.
  if (!win32::RetryWhileHeld(to, true, [&] {
        return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | writeThrough) != 0;
      }))
    return false;
  return committed_ = true;
}

bool TReplacingFile::CommitNew() {
  if (committed_) return true;
  if (!Close()) return false;
  // Without MOVEFILE_REPLACE_EXISTING the move never replaces an existing name.
  if (!::MoveFileExW(win32::WideFromUtf8(tempPath_).c_str(), win32::WideFromUtf8(targetPath_).c_str(), 0))
    return false;
  return committed_ = true;
}

bool TReplacingFile::FinishNamedTarget() { return Close(); }  // every file here is named from the start

}  // namespace fsys
