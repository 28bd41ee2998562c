#pragma once
// A key of the system's registry, closed when it goes out of scope, and the
// predefined roots (which are never closed).

#include <windows.h>

#include <string>

#include "os/Registry.h"

namespace win32 {

HKEY RootKey(TRegistryRoot root);

class TRegKey {
 public:
  TRegKey() = default;
  ~TRegKey() { Close(); }
  TRegKey(const TRegKey&) = delete;
  TRegKey& operator=(const TRegKey&) = delete;

  // Opens an existing key below the parent ("" is the parent itself); false when it cannot.
  bool Open(HKEY parent, const std::wstring& path, REGSAM access) {
    Close();
    HKEY key;
    if (::RegOpenKeyExW(parent, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return false;
    key_ = key;
    return true;
  }
  // Opens the key, creating it and the keys above it where missing.
  bool Create(HKEY parent, const std::wstring& path) {
    Close();
    HKEY key;
    if (::RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
      return false;
    key_ = key;
    return true;
  }
  void Close() {
    if (key_) ::RegCloseKey(key_);
    key_ = nullptr;
  }
  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace win32
