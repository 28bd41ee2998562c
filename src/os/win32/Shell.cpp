// The open action through the Windows shell: a program starts, a document
// opens with its associated program. The shell's own result codes are the
// ones the launch command turns into texts. The shell and COM libraries are
// loaded only when something is opened: loading them costs every start of
// the program, and most scripts open nothing.

#include "os/Shell.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdint>

#include "os/win32/Handle.h"
#include "os/win32/WideText.h"

namespace shell {

namespace {

// Loaded at the first opening and kept for the life of the process, never
// freed: the shell may leave threads of its own running after an opening.
const win32::TSystemLibrary& Shell32() {
  static const auto* library = new win32::TSystemLibrary(L"shell32.dll");
  return *library;
}
const win32::TSystemLibrary& Ole32() {
  static const auto* library = new win32::TSystemLibrary(L"ole32.dll");
  return *library;
}

// The shell may use COM for associations; one apartment for this thread while it opens.
class TComApartment {
 public:
  TComApartment() {
    const win32::TSystemLibrary& ole32 = Ole32();
    auto* initialize = ole32.Find<decltype(::CoInitializeEx)>("CoInitializeEx");
    uninitialize_ = ole32.Find<decltype(::CoUninitialize)>("CoUninitialize");
    initialized_ = initialize && uninitialize_ &&
                   SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  }
  ~TComApartment() {
    if (initialized_) uninitialize_();
  }
  TComApartment(const TComApartment&) = delete;
  TComApartment& operator=(const TComApartment&) = delete;

 private:
  decltype(::CoUninitialize)* uninitialize_ = nullptr;
  bool initialized_ = false;
};

// True when the name has a folder part and that folder does not exist.
bool MissingFolder(const std::wstring& file) {
  size_t cut = file.find_last_of(L"\\/");
  if (cut == std::wstring::npos || cut == 0) return false;
  DWORD attributes = ::GetFileAttributesW(file.substr(0, cut).c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int ShellOpen(const std::string& ansiFile, const std::string& ansiParameters) {
  TComApartment com;
  std::wstring file = win32::WidePath(ansiFile);
  std::wstring parameters = win32::Widen(ansiParameters);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // The installer reports a failure itself, and returns once the start is decided.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.lpDirectory = nullptr;  // the program starts in the current directory
  info.nShow = SW_SHOWNORMAL;
  auto* shellExecute = Shell32().Find<decltype(::ShellExecuteExW)>("ShellExecuteExW");
  if (!shellExecute) return kLibraryNotFound;
  if (shellExecute(&info)) return kAccepted;
  intptr_t code = reinterpret_cast<intptr_t>(info.hInstApp);
  // A file in a missing folder is a missing path, as Windows' own shell
  // says; Wine's says only that the file is missing.
  if (code == kFileNotFound && MissingFolder(file)) return kPathNotFound;
  if (code > 0 && code <= kLastError) return static_cast<int>(code);
  // No code from the shell: the system's error says what happened.
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND: return kFileNotFound;
    case ERROR_PATH_NOT_FOUND: return kPathNotFound;
    case ERROR_ACCESS_DENIED: return kAccessDenied;
    case ERROR_BAD_FORMAT: return kBadFormat;
    case ERROR_NO_ASSOCIATION: return kNoAssociation;
    case ERROR_SHARING_VIOLATION: return kSharingViolation;
    case ERROR_DLL_NOT_FOUND: return kLibraryNotFound;
    default: return kOutOfMemory;  // what the shell answers with 0
  }
}

}  // namespace shell
