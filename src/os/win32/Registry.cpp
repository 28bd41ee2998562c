// The registry commands on the system's own registry, through the
// wide-character functions: names and texts are Windows-1250 inside, UTF-16
// in the registry, so they read the same from any other program.

#include "os/Registry.h"

#include <windows.h>

#include <optional>

#include "base/ScriptError.h"
#include "os/FileRefusals.h"
#include "os/win32/HeldFiles.h"
#include "os/win32/RegistryKey.h"
#include "os/win32/RegistryNotes.h"
#include "os/win32/WideText.h"

namespace {

using win32::RootKey;

// A key refused for lack of rights, to a program without full rights (an
// add-on's key under HKEY_LOCAL_MACHINE for a standard user): the error names
// the key and says how to start with the rights. Any other failure goes on
// as the command's own.
void RefuseForRights(LSTATUS status, TRegistryRoot root, const std::string& keyPath) {
  if (status != ERROR_ACCESS_DENIED) return;
  std::string text = fsys::RightsText(
      "The registry key " + std::string(kRegistryRootNames[static_cast<int>(root)]) + "\\" + keyPath,
      win32::RunningElevated());
  if (!text.empty()) throw ScriptError(text);
}

// One command's view of the registry: at most one key open at a time.
class TWin32Registry : public TRegistry {
 public:
  ~TWin32Registry() override { CloseKey(); }

  void SelectRoot(TRegistryRoot root) override {
    CloseKey();
    root_ = root;
  }

  void CloseKey() override {
    if (ownsKey_) ::RegCloseKey(key_);
    key_ = nullptr;
    ownsKey_ = false;
    openedPath_.reset();
  }

  bool OpenKeyReadOnly(const std::string& keyPath) override {
    CloseKey();
    HKEY root = RootKey(root_);
    if (keyPath.empty()) {
      key_ = root;
      return true;
    }
    HKEY key;
    if (::RegOpenKeyExW(root, win32::Widen(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    key_ = key;
    ownsKey_ = true;
    return true;
  }

  bool OpenKey(const std::string& keyPath) override {
    CloseKey();
    HKEY root = RootKey(root_);
    if (keyPath.empty()) {
      key_ = root;
      return true;
    }
    // Keys missing along the path are made now, as the system opens for
    // writing; the journal's note of a write says which were there before.
    keysBeforeOpen_ = win32reg::ExistingKeys(root_, keyPath);
    openedPath_ = keyPath;
    HKEY key;
    LSTATUS status = ::RegCreateKeyExW(root, win32::Widen(keyPath).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    RefuseForRights(status, root_, keyPath);
    if (status != ERROR_SUCCESS) return false;
    key_ = key;
    ownsKey_ = true;
    return true;
  }

  std::string ReadString(const std::string& valueName) override {
    if (!key_) return "";
    std::wstring name = win32::Widen(valueName);
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0) return "";
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw ScriptError("Invalid data type for '" + valueName + "'");
    // A value written meanwhile may have grown; ask again until it fits.
    std::wstring data;
    LSTATUS status;
    do {
      data.assign(size / sizeof(wchar_t) + 1, L'\0');
      size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
      status = ::RegQueryValueExW(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS) return "";
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw ScriptError("Invalid data type for '" + valueName + "'");
    data.resize(size / sizeof(wchar_t));
    return win32::Narrow(data.substr(0, data.find(L'\0')));
  }

  void WriteString(const std::string& valueName, const std::string& value) override {
    std::wstring data = win32::Widen(value);
    if (!key_ || ::RegSetValueExW(key_, win32::Widen(valueName).c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(data.c_str()),
                                  static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
      throw ScriptError("Failed to set data for '" + valueName + "'");
  }

  bool DeleteKey(const std::string& keyPath) override {
    std::wstring path = win32::Widen(keyPath);
    // A trailing "\" names the same key; RegDeleteTree would take an empty name for the root.
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    if (path.empty()) return false;  // never the root itself
    LSTATUS status = ::RegDeleteTreeW(RootKey(root_), path.c_str());
    RefuseForRights(status, root_, keyPath);
    return status == ERROR_SUCCESS;
  }

  TRegistryNote NoteValueWrite(const std::string& keyPath, const std::string& valueName,
                               const std::string& newValue) override {
    size_t existing = openedPath_ == keyPath ? keysBeforeOpen_ : win32reg::ExistingKeys(root_, keyPath);
    return win32reg::ValueWriteNote(root_, keyPath, valueName, newValue, existing);
  }

  bool NoteKeyDelete(const std::string& keyPath, TRegistryNote& note) override {
    return win32reg::KeyDeleteNote(root_, keyPath, note);
  }

  TRegistryUndo UndoNoted(const std::string& kind, const TRegistryNote& note, bool force) override {
    return win32reg::UndoNote(kind, note, force);
  }

 private:
  TRegistryRoot root_ = TRegistryRoot::CurrentUser;
  HKEY key_ = nullptr;  // the open key; a root itself is never closed
  bool ownsKey_ = false;
  std::optional<std::string> openedPath_;  // the key OpenKey opened or created
  size_t keysBeforeOpen_ = 0;              // how many keys of its path were there before
};

}  // namespace

std::unique_ptr<TRegistry> OpenSystemRegistry() { return std::make_unique<TWin32Registry>(); }
