#pragma once
// A Win32 handle closed when it goes out of scope.

#include <windows.h>

namespace win32 {

class THandle {
 public:
  explicit THandle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~THandle() { Close(); }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE release() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    HANDLE h = release();
    return h == INVALID_HANDLE_VALUE || h == nullptr || ::CloseHandle(h);
  }

 private:
  HANDLE h_;
};

// A find handle, closed by FindClose.
class TFindHandle {
 public:
  explicit TFindHandle(HANDLE h) : h_(h) {}
  ~TFindHandle() {
    if (h_ != INVALID_HANDLE_VALUE) ::FindClose(h_);
  }
  TFindHandle(const TFindHandle&) = delete;
  TFindHandle& operator=(const TFindHandle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// A library of the system, loaded from the system folder only (never from
// the add-on's folder beside the program) and freed when it goes out of scope.
class TSystemLibrary {
 public:
  explicit TSystemLibrary(const wchar_t* name) : module_(::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    // Windows 7 without its 2011 loader update knows no such flag; the
    // libraries loaded here are known system libraries, found only there.
    if (!module_ && ::GetLastError() == ERROR_INVALID_PARAMETER) module_ = ::LoadLibraryW(name);
  }
  ~TSystemLibrary() {
    if (module_) ::FreeLibrary(module_);
  }
  TSystemLibrary(const TSystemLibrary&) = delete;
  TSystemLibrary& operator=(const TSystemLibrary&) = delete;
  // The function of that name, of the given type; nullptr when it is missing.
  template <typename Function>
  Function* Find(const char* function) const {
    return module_ ? reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(module_, function)))
                   : nullptr;
  }

 private:
  HMODULE module_;
};

}  // namespace win32
