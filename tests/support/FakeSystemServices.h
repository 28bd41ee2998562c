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
#include "os/SystemServices.h"

// Keys and string values by root, key path and value name, letter case
// ignored. A key path with an empty name in it ("a\\\\b") cannot name a key.
struct TMemoryRegistryData {
  using TKey = std::pair<TRegistryRoot, std::string>;  // key path in upper case
  std::set<TKey> keys;
  std::map<std::pair<TKey, std::string>, std::string> values;  // value name in upper case
  std::set<std::pair<TKey, std::string>> nonStrings;           // values of another kind

  static TKey KeyOf(TRegistryRoot root, const std::string& path) { return {root, text::UpperCp1250(path)}; }
  static bool ValidPath(const std::string& path) {
    return path.find("\\\\") == std::string::npos && (path.empty() || (path.front() != '\\' && path.back() != '\\'));
  }
  void AddKey(TRegistryRoot root, const std::string& path) {
    for (size_t cut = path.find('\\'); cut != std::string::npos; cut = path.find('\\', cut + 1))
      keys.insert(KeyOf(root, path.substr(0, cut)));
    keys.insert(KeyOf(root, path));
  }
  void Set(TRegistryRoot root, const std::string& path, const std::string& name, const std::string& value) {
    AddKey(root, path);
    values[{KeyOf(root, path), text::UpperCp1250(name)}] = value;
  }
  // The stored value, or "(none)".
  std::string Get(TRegistryRoot root, const std::string& path, const std::string& name) const {
    auto found = values.find({KeyOf(root, path), text::UpperCp1250(name)});
    return found == values.end() ? "(none)" : found->second;
  }
  bool HasKey(TRegistryRoot root, const std::string& path) const { return keys.count(KeyOf(root, path)) > 0; }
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
    if (!keyPath.empty() && !data_.HasKey(root_, keyPath)) return false;
    open_ = true;
    keyPath_ = keyPath;
    return true;
  }
  bool OpenKey(const std::string& keyPath) override {
    CloseKey();
    if (!TMemoryRegistryData::ValidPath(keyPath)) return false;
    open_ = true;
    keyPath_ = keyPath;
    return true;
  }
  std::string ReadString(const std::string& valueName) override {
    auto key = TMemoryRegistryData::KeyOf(root_, keyPath_);
    if (data_.nonStrings.count({key, text::UpperCp1250(valueName)}))
      throw ScriptError("Invalid data type for '" + valueName + "'");
    auto found = data_.values.find({key, text::UpperCp1250(valueName)});
    if (!open_ || found == data_.values.end()) return "";
    return found->second;
  }
  void WriteString(const std::string& valueName, const std::string& value) override {
    if (!open_) throw ScriptError("Failed to set data for '" + valueName + "'");
    data_.Set(root_, keyPath_, valueName, value);
  }
  bool DeleteKey(const std::string& keyPath) override {
    if (keyPath.empty() || !data_.HasKey(root_, keyPath)) return false;
    const std::string upper = text::UpperCp1250(keyPath);
    auto below = [&](const TMemoryRegistryData::TKey& key) {
      return key.first == root_ && (key.second == upper || key.second.rfind(upper + "\\", 0) == 0);
    };
    std::erase_if(data_.keys, below);
    std::erase_if(data_.values, [&](const auto& entry) { return below(entry.first.first); });
    return true;
  }
  void CloseKey() override {
    open_ = false;
    keyPath_.clear();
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
