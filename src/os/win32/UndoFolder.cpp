// The folders the journal's undo works in: held open without sharing their
// deletion, so the folder cannot be renamed or replaced while undo works in
// it, and entries are opened as reparse points themselves, never followed.

#include <windows.h>

#include <vector>

#include "os/FileSystem.h"
#include "os/JournalFiles.h"
#include "os/win32/FileStamp.h"
#include "os/win32/Handle.h"
#include "os/win32/WideText.h"

namespace fsys {

namespace {

std::wstring Wide(const std::string& native) { return win32::WideFromUtf8(native); }

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}


}  // namespace

TFileStamp ReachedStampOf(const std::string& native) {
  win32::THandle file(::CreateFileW(Wide(native).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.valid() ? win32::StampOfHandle(file.get()) : TFileStamp{};
}

void SplitNativeName(const std::string& native, std::string& folder, std::string& name) {
  size_t cut = native.find_last_of("\\/");
  // (Built by length, not from literals: GCC 12 warns wrongly about assigning those.)
  if (cut == std::string::npos) {
    folder.assign(1, '.');
    name = native;
    return;
  }
  // A drive's root keeps its separator ("C:\").
  folder = cut == 2 && native[1] == ':' ? native.substr(0, 3) : native.substr(0, cut);
  name = native.substr(cut + 1);
}

std::unique_ptr<TUndoFolder> TUndoFolder::Open(const std::string& native, bool refuseLink) {
  // Shared for reading and writing, not for deletion: while it is held, the
  // folder cannot be renamed, deleted or replaced.
  HANDLE folder = ::CreateFileW(Wide(native).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | (refuseLink ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
  if (folder == INVALID_HANDLE_VALUE) return nullptr;
  TFileStamp stamp = win32::StampOfHandle(folder);
  if (!stamp.isFolder || (refuseLink && stamp.isLink)) {
    ::CloseHandle(folder);
    return nullptr;
  }
  return std::unique_ptr<TUndoFolder>(new TUndoFolder(folder, native, stamp));
}

TUndoFolder::~TUndoFolder() {
  if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
}

std::string TUndoFolder::NativeOf(const std::string& name) const {
  return !native_.empty() && (native_.back() == '\\' || native_.back() == '/') ? native_ + name : native_ + "\\" + name;
}

TFileStamp TUndoFolder::StampOf(const std::string& name) const {
  return PlainName(name) ? fsys::StampOf(NativeOf(name)) : TFileStamp{};
}

bool TUndoFolder::RemoveFile(const std::string& name) {
  // DeleteFileW removes a symbolic link itself, never what it leads to.
  return PlainName(name) && !StampOf(name).isFolder && ::DeleteFileW(Wide(NativeOf(name)).c_str()) != 0;
}

bool TUndoFolder::MakeFolder(const std::string& name) {
  return PlainName(name) && ::CreateDirectoryW(Wide(NativeOf(name)).c_str(), nullptr) != 0;
}

bool TUndoFolder::RemoveEmptyFolder(const std::string& name) {
  // A junction is removed as the link it is; its target's entries stay.
  return PlainName(name) && ::RemoveDirectoryW(Wide(NativeOf(name)).c_str()) != 0;
}

bool TUndoFolder::SetModifiedNs(const std::string& name, int64_t modifiedNs) {
  if (!PlainName(name)) return false;
  win32::THandle file(::CreateFileW(Wide(NativeOf(name)).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid()) return false;
  FILETIME modified = win32::FileTimeFromNs(modifiedNs);
  return ::SetFileTime(file.get(), nullptr, nullptr, &modified) != 0;
}

bool TUndoFolder::MoveHere(TUndoFolder& from, const std::string& fromName, const std::string& name, bool replace) {
  if (!PlainName(fromName) || !PlainName(name)) return false;
  return ::MoveFileExW(Wide(from.NativeOf(fromName)).c_str(), Wide(NativeOf(name)).c_str(),
                       MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0)) != 0;
}

bool TUndoFolder::CopyHere(TUndoFolder& from, const std::string& fromName, const std::string& name) {
  if (!PlainName(fromName) || !PlainName(name)) return false;
  win32::THandle source(::CreateFileW(Wide(from.NativeOf(fromName)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!source.valid()) return false;
  TFileStamp kept = win32::StampOfHandle(source.get());
  if (!kept.exists || kept.isFolder || kept.isLink) return false;
  FILETIME created, accessed, modified;
  if (!::GetFileTime(source.get(), &created, &accessed, &modified)) return false;
  std::unique_ptr<TReplacingFile> target = TReplacingFile::Create(TResolvedPath::OfNative(NativeOf(name)));
  if (!target) return false;
  std::vector<char> buffer(1 << 20);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(source.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) return false;
    if (got == 0) break;
    if (!target->Write(buffer.data(), got)) return false;
  }
  if (!::SetFileTime(target->NativeHandle(), nullptr, nullptr, &modified)) return false;
  return target->Commit(TReplacingFile::TFlush::kToDisk);
}

void TUndoFolder::RemoveWithFiles() {
  std::wstring folder = Wide(native_);
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    win32::TFindHandle closer(search);
    do {
      std::wstring_view name = found.cFileName;
      if (name != L"." && name != L".." && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        ::DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
  }
  ::CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  // Only the folder that was held is removed: opened again as itself, it is
  // deleted through its handle when it is still the same folder.
  win32::THandle again(::CreateFileW(folder.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!again.valid() || !stamp_.SameFileAs(win32::StampOfHandle(again.get()))) return;
  FILE_DISPOSITION_INFO disposition{TRUE};
  ::SetFileInformationByHandle(again.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace fsys
