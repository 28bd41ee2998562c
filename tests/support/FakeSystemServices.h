#pragma once
// In-memory stand-ins for the registry and the desktop shell, for command
// tests: nothing reaches the machine's registry and no program starts.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/ScriptError.h"
#include "base/Text.h"
#include "os/RegistryStore.h"
#include "os/RegistryUndo.h"
#include "os/SystemServices.h"

// The registry in memory: the store the POSIX registry keeps in a file
// (os/RegistryStore.h), with the journal's notes and undo rule of every
// registry (os/RegistryUndo.h), so tests of the commands meet the program's
// own rules.
struct TMemoryRegistryData {
  TRegistryStore store;

  void AddKey(TRegistryRoot root, const std::string& path) { store.CreateKey(root, path); }
  void Set(TRegistryRoot root, const std::string& path, const std::string& name, const std::string& value) {
    store.CreateKey(root, path)->SetValue(TRegistryValue{name, kRegString, value + '\0'});
  }
  // A value of another kind than text (a number).
  void SetNumber(TRegistryRoot root, const std::string& path, const std::string& name) {
    store.CreateKey(root, path)->SetValue(TRegistryValue{name, kRegDword, std::string("\1\0\0\0", 4)});
  }
  // The stored value up to its NUL, or "(none)".
  std::string Get(TRegistryRoot root, const std::string& path, const std::string& name) const {
    const TRegistryKey* key = store.FindKey(root, path);
    const TRegistryValue* value = key ? key->FindValue(name) : nullptr;
    return value ? value->data.substr(0, value->data.find('\0')) : "(none)";
  }
  bool HasKey(TRegistryRoot root, const std::string& path) const { return store.FindKey(root, path) != nullptr; }
  // How many values the whole registry holds.
  size_t ValueCount() const {
    size_t count = 0;
    for (int root = 0; root < kRegistryRootCount; ++root) count += ValuesBelow(store.Root(static_cast<TRegistryRoot>(root)));
    return count;
  }
  std::string Text() const { return store.Serialize(); }

 private:
  static size_t ValuesBelow(const TRegistryKey& key) {
    size_t count = key.Values().size();
    for (const auto& sub : key.Subkeys()) count += ValuesBelow(*sub);
    return count;
  }
};

class TMemoryRegistry : public TRegistry {
 public:
  explicit TMemoryRegistry(TMemoryRegistryData& data) : data_(data) {}

  void SelectRoot(TRegistryRoot root) override {
    CloseKey();
    root_ = root;
  }
  bool OpenKeyReadOnly(const std::string& keyPath) override {
    CloseKey();
    if (!data_.store.FindKey(root_, keyPath)) return false;
    open_ = true;
    keyPath_ = keyPath;
    return true;
  }
  bool OpenKey(const std::string& keyPath) override {
    CloseKey();
    std::vector<std::string> names;
    if (!SplitKeyPath(keyPath, names)) return false;
    open_ = true;
    keyPath_ = keyPath;
    return true;
  }
  std::string ReadString(const std::string& valueName) override {
    const TRegistryKey* key = open_ ? data_.store.FindKey(root_, keyPath_) : nullptr;
    const TRegistryValue* value = key ? key->FindValue(valueName) : nullptr;
    if (!value || value->data.empty()) return "";
    if (value->type != kRegString && value->type != kRegExpandString)
      throw ScriptError("Invalid data type for '" + valueName + "'");
    return value->data.substr(0, value->data.find('\0'));
  }
  void WriteString(const std::string& valueName, const std::string& value) override {
    TRegistryKey* key = open_ ? data_.store.CreateKey(root_, keyPath_) : nullptr;
    if (!key) throw ScriptError("Failed to set data for '" + valueName + "'");
    key->SetValue(TRegistryValue{valueName, kRegString, value + '\0'});
  }
  bool DeleteKey(const std::string& keyPath) override { return data_.store.DeleteKey(root_, keyPath); }
  void CloseKey() override {
    open_ = false;
    keyPath_.clear();
  }

  // ---- the install journal's notes: the store's, under the one undo rule
  TRegistryNote NoteValueWrite(const std::string& keyPath, const std::string& valueName,
                               const std::string& newValue) override {
    return regnotes::ValueWriteNote(data_.store, root_, keyPath, valueName, newValue);
  }
  bool NoteKeyDelete(const std::string& keyPath, TRegistryNote& note) override {
    return regnotes::KeyDeleteNote(data_.store, root_, keyPath, note);
  }
  TRegistryUndo UndoNoted(const std::string& kind, const TRegistryNote& note, bool force) override {
    regnotes::TStoreKeys keys(data_.store);
    return regnotes::UndoNote(keys, kind, note, force);
  }

 private:
  TMemoryRegistryData& data_;
  TRegistryRoot root_ = TRegistryRoot::CurrentUser;
  bool open_ = false;
  std::string keyPath_;
};

class TFakeSystemServices : public TSystemServices {
 public:
  std::unique_ptr<TRegistry> OpenRegistry() override { return std::make_unique<TMemoryRegistry>(registry); }
  int ShellOpen(const std::string& file, const std::string& parameters) override {
    opened.emplace_back(file, parameters);
    return shellResult;
  }

  TMemoryRegistryData registry;
  std::vector<std::pair<std::string, std::string>> opened;  // file and parameters, in order
  int shellResult = shell::kAccepted;
};
