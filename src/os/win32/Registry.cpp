// The registry commands on the system's own registry, through the
// wide-character functions: names and texts are Windows-1250 inside, UTF-16
// in the registry, so they read the same from any other program.

#include "os/Registry.h"

#include <windows.h>

#include "base/ScriptError.h"
#include "os/win32/WideText.h"

namespace {

HKEY RootKey(TRegistryRoot root) {
  switch (root) {
    case TRegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case TRegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case TRegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case TRegistryRoot::Users: return HKEY_USERS;
    case TRegistryRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
    case TRegistryRoot::DynData: return HKEY_DYN_DATA;
  }
  return HKEY_CURRENT_USER;
}

}  // namespace

struct TRegistry::Impl {
  TRegistryRoot root = TRegistryRoot::CurrentUser;
  HKEY key = nullptr;  // the open key; a root itself is never closed
  bool ownsKey = false;
};

TRegistry::TRegistry() : impl_(std::make_unique<Impl>()) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SelectRoot(TRegistryRoot root) {
  CloseKey();
  impl_->root = root;
}

void TRegistry::CloseKey() {
  if (impl_->ownsKey) ::RegCloseKey(impl_->key);
  impl_->key = nullptr;
  impl_->ownsKey = false;
}

bool TRegistry::OpenKeyReadOnly(const std::string& keyPath) {
  CloseKey();
  HKEY root = RootKey(impl_->root);
  if (keyPath.empty()) {
    impl_->key = root;
    return true;
  }
  HKEY key;
  if (::RegOpenKeyExW(root, win32::Widen(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  impl_->key = key;
  impl_->ownsKey = true;
  return true;
}

bool TRegistry::OpenKey(const std::string& keyPath) {
  CloseKey();
  HKEY root = RootKey(impl_->root);
  if (keyPath.empty()) {
    impl_->key = root;
    return true;
  }
  // Keys missing along the path are made now, as the system opens for writing.
  HKEY key;
  if (::RegCreateKeyExW(root, win32::Widen(keyPath).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  impl_->key = key;
  impl_->ownsKey = true;
  return true;
}

std::string TRegistry::ReadString(const std::string& valueName) {
  if (!impl_->key) return "";
  std::wstring name = win32::Widen(valueName);
  DWORD type = 0, size = 0;
  if (::RegQueryValueExW(impl_->key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
    return "";
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw ScriptError("Invalid data type for '" + valueName + "'");
  // A value written meanwhile may have grown; ask again until it fits.
  std::wstring data;
  LSTATUS status;
  do {
    data.assign(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    status = ::RegQueryValueExW(impl_->key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
  } while (status == ERROR_MORE_DATA);
  if (status != ERROR_SUCCESS) return "";
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw ScriptError("Invalid data type for '" + valueName + "'");
  data.resize(size / sizeof(wchar_t));
  return win32::Narrow(data.substr(0, data.find(L'\0')));
}

void TRegistry::WriteString(const std::string& valueName, const std::string& value) {
  std::wstring data = win32::Widen(value);
  if (!impl_->key ||
      ::RegSetValueExW(impl_->key, win32::Widen(valueName).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
    throw ScriptError("Failed to set data for '" + valueName + "'");
}

bool TRegistry::DeleteKey(const std::string& keyPath) {
  if (keyPath.empty()) return false;  // never the root itself
  std::wstring path = win32::Widen(keyPath);
  // A trailing "\" names the same key; RegDeleteTree would take it for the root.
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  if (path.empty()) return false;
  return ::RegDeleteTreeW(RootKey(impl_->root), path.c_str()) == ERROR_SUCCESS;
}
