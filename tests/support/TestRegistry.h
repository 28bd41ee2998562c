#pragma once
// The system's registry for a test of the real one, kept apart from anything
// else: on POSIX a store file of the test's own (SETUP_REGISTRY_FILE) in the
// given folder; on Windows the system's registry, where the test's keys go
// below a key of its own that scripts name in place of "Software" (in
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE), removed at the end.

#include <filesystem>
#include <string>
#include <vector>

#include "os/Registry.h"
#include "os/RegistryStore.h"

#ifdef _WIN32
#include <windows.h>

#include <map>

#include "os/win32/WideText.h"
#else
#include <fstream>
#include <sstream>

#include "support/EnvironmentVariable.h"
#endif

class TTestRegistry {
 public:
#ifdef _WIN32
  explicit TTestRegistry(const std::filesystem::path&)
      : software_("Software\\AddonSetupTest-" + std::to_string(::GetCurrentProcessId())) {}
  ~TTestRegistry() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) ::RegDeleteTreeW(root, win32::Widen(software_).c_str());
  }
#else
  explicit TTestRegistry(const std::filesystem::path& folder) : store_(folder / "registry.reg") {
    variable_.Set(store_.string());
  }
#endif
  TTestRegistry(const TTestRegistry&) = delete;
  TTestRegistry& operator=(const TTestRegistry&) = delete;

  // What scripts name in place of Software.
  const std::string& Software() const { return software_; }
  // Files the registry keeps in the test's folder.
  std::vector<std::string> OwnFiles() const;

  // Sets a value; the key path starts with "Software", which stands for Software().
  void Set(TRegistryRoot root, const std::string& keyPath, const TRegistryValue& value);
  void SetText(TRegistryRoot root, const std::string& keyPath, const std::string& name, const std::string& text) {
    Set(root, keyPath, TRegistryValue{name, kRegString, text + '\0'});
  }
  // Everything the test's keys hold, as a text to compare states by.
  std::string State() const;

 private:
  std::string Place(const std::string& keyPath) const { return software_ + keyPath.substr(8); }

#ifdef _WIN32
  std::string software_;
#else
  std::string software_ = "Software";
  std::filesystem::path store_;
  TEnvironmentVariable variable_{"SETUP_REGISTRY_FILE"};
#endif
};

#ifdef _WIN32

inline std::vector<std::string> TTestRegistry::OwnFiles() const { return {}; }

inline void TTestRegistry::Set(TRegistryRoot root, const std::string& keyPath, const TRegistryValue& value) {
  HKEY key;
  if (::RegCreateKeyExW(root == TRegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                        win32::Widen(Place(keyPath)).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create " + keyPath);
  std::wstring text = win32::Widen(value.data);
  bool isText = value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
  ::RegSetValueExW(key, win32::Widen(value.name).c_str(), 0, value.type,
                   isText ? reinterpret_cast<const BYTE*>(text.data()) : reinterpret_cast<const BYTE*>(value.data.data()),
                   static_cast<DWORD>(isText ? text.size() * sizeof(wchar_t) : value.data.size()));
  ::RegCloseKey(key);
}

inline std::string TTestRegistry::State() const {
  // Every key and value, by path, each value with its kind and bytes; sorted.
  std::map<std::wstring, std::string> found;
  struct Walker {
    std::map<std::wstring, std::string>& found;
    void Walk(HKEY parent, const std::wstring& name, const std::wstring& shown) {
      HKEY key;
      if (::RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
      found[shown] = "key";
      wchar_t item[16384];
      for (DWORD i = 0;; ++i) {
        DWORD length = 16384, type = 0, size = 0;
        if (::RegEnumValueW(key, i, item, &length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        std::string data(size, '\0');
        ::RegQueryValueExW(key, item, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        found[shown + L"|" + item] = std::to_string(type) + ":" + data;
      }
      for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (::RegEnumKeyExW(key, i, item, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        Walk(key, item, shown + L"\\" + item);
      }
      ::RegCloseKey(key);
    }
  } walker{found};
  walker.Walk(HKEY_CURRENT_USER, win32::Widen(software_), L"HKEY_CURRENT_USER");
  walker.Walk(HKEY_LOCAL_MACHINE, win32::Widen(software_), L"HKEY_LOCAL_MACHINE");
  std::string state;
  for (const auto& [place, what] : found) state += win32::Utf8FromWide(place) + "=" + what + "\n";
  return state;
}

#else

inline std::vector<std::string> TTestRegistry::OwnFiles() const { return {store_.filename().string()}; }

inline void TTestRegistry::Set(TRegistryRoot root, const std::string& keyPath, const TRegistryValue& value) {
  TRegistryStore store = TRegistryStore::Parse(State());
  store.CreateKey(root, Place(keyPath))->SetValue(value);
  std::ofstream(store_, std::ios::binary) << store.Serialize();
}

inline std::string TTestRegistry::State() const {
  std::ifstream in(store_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

#endif
