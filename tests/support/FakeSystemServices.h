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

  static std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t cut; (cut = text.find(separator, start)) != std::string::npos; start = cut + 1)
      parts.push_back(text.substr(start, cut - start));
    parts.push_back(text.substr(start));
    return parts;
  }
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

  // The key's subkeys and values, one a line ("K\tsubpath" or
  // "V\tsubpath\tname\tvalue", paths below the key), in a fixed order: what
  // an install journal notes before the key is deleted.
  std::string Snapshot(TRegistryRoot root, const std::string& path) const {
    const std::string upper = text::UpperCp1250(path);
    auto below = [&](const TKey& key, std::string& sub) {
      if (key.first != root || key.second.compare(0, upper.size(), upper) != 0) return false;
      sub = key.second.substr(upper.size());
      return sub.empty() || sub[0] == '\\';
    };
    std::string out, sub;
    for (const TKey& key : keys)
      if (below(key, sub)) out += "K\t" + sub + "\n";
    for (const auto& [place, value] : values)
      if (below(place.first, sub)) out += "V\t" + sub + "\t" + place.second + "\t" + value + "\n";
    return out;
  }
  void Restore(TRegistryRoot root, const std::string& path, const std::string& snapshot) {
    AddKey(root, path);
    for (const std::string& line : SplitAt(snapshot, '\n')) {
      std::vector<std::string> parts = SplitAt(line, '\t');
      if (parts.size() == 2 && parts[0] == "K") AddKey(root, path + parts[1]);
      if (parts.size() == 4 && parts[0] == "V") Set(root, path + parts[1], parts[2], parts[3]);
    }
  }
  // Removes the keys of the path deeper than `keep` levels, deepest first,
  // while they hold no values and no subkeys.
  void Prune(TRegistryRoot root, const std::string& path, size_t keep) {
    std::vector<std::string> prefixes;
    for (size_t cut = path.find('\\'); cut != std::string::npos; cut = path.find('\\', cut + 1))
      prefixes.push_back(text::UpperCp1250(path.substr(0, cut)));
    prefixes.push_back(text::UpperCp1250(path));
    while (prefixes.size() > keep) {
      const std::string& prefix = prefixes.back();
      for (const auto& entry : values)
        if (entry.first.first == TKey{root, prefix}) return;
      for (const TKey& key : keys)
        if (key.first == root && key.second.rfind(prefix + "\\", 0) == 0) return;
      keys.erase({root, prefix});
      prefixes.pop_back();
    }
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
    DeleteKeyOf(root_, keyPath);
    return true;
  }
  void DeleteKeyOf(TRegistryRoot root, const std::string& keyPath) {
    const std::string upper = text::UpperCp1250(keyPath);
    auto below = [&](const TMemoryRegistryData::TKey& key) {
      return key.first == root && (key.second == upper || key.second.rfind(upper + "\\", 0) == 0);
    };
    std::erase_if(data_.keys, below);
    std::erase_if(data_.values, [&](const auto& entry) { return below(entry.first.first); });
  }
  void CloseKey() override {
    open_ = false;
    keyPath_.clear();
  }

  // ---- the install journal's notes, with the fields the journal checks
  TRegistryNote NoteValueWrite(const std::string& keyPath, const std::string& valueName,
                               const std::string& newValue) override {
    size_t existing = 0;
    for (size_t cut = 0; !keyPath.empty(); ++cut) {
      cut = keyPath.find('\\', cut);
      if (!data_.HasKey(root_, keyPath.substr(0, cut))) break;
      ++existing;
      if (cut == std::string::npos) break;
    }
    auto old = data_.values.find({TMemoryRegistryData::KeyOf(root_, keyPath), text::UpperCp1250(valueName)});
    TRegistryNote note{{"root", kRegistryRootNames[static_cast<int>(root_)]},
                       {"key", keyPath},
                       {"name", valueName},
                       {"new", newValue},
                       {"keys", std::to_string(existing)},
                       {"had", old != data_.values.end() ? "yes" : "no"}};
    if (old != data_.values.end()) {
      note.emplace_back("type", "1");
      note.emplace_back("old", old->second);
    }
    return note;
  }
  bool NoteKeyDelete(const std::string& keyPath, TRegistryNote& note) override {
    if (keyPath.empty() || !data_.HasKey(root_, keyPath)) return false;
    note = {{"root", kRegistryRootNames[static_cast<int>(root_)]},
            {"key", keyPath},
            {"index", "0"},
            {"data", data_.Snapshot(root_, keyPath)}};
    return true;
  }
  TRegistryUndo UndoNoted(const std::string& kind, const TRegistryNote& note, bool force) override {
    auto field = [&](const std::string& name) {
      for (const auto& [n, v] : note)
        if (n == name) return v;
      throw ScriptError("missing field " + name);
    };
    TRegistryRoot root = TRegistryRoot::CurrentUser;
    for (int i = 0; i < kRegistryRootCount; ++i)
      if (field("root") == kRegistryRootNames[i]) root = static_cast<TRegistryRoot>(i);
    const std::string key = field("key");
    if (kind == "regdelete") {
      if (data_.HasKey(root, key)) {
        if (data_.Snapshot(root, key) == field("data")) return TRegistryUndo::kNotChanged;
        if (!force) return TRegistryUndo::kConflict;
        DeleteKeyOf(root, key);
      }
      data_.Restore(root, key, field("data"));
      return TRegistryUndo::kUndone;
    }
    auto place = std::make_pair(TMemoryRegistryData::KeyOf(root, key), text::UpperCp1250(field("name")));
    auto now = data_.values.find(place);
    bool had = field("had") == "yes";
    bool written = now != data_.values.end() && now->second == field("new");
    bool asBefore = had ? now != data_.values.end() && now->second == field("old") : now == data_.values.end();
    size_t keys = std::stoul(field("keys"));
    if (!written && asBefore) {
      data_.Prune(root, key, keys);
      return TRegistryUndo::kNotChanged;
    }
    if (!written && !force) return TRegistryUndo::kConflict;
    if (had) {
      data_.Set(root, key, field("name"), field("old"));
    } else {
      data_.values.erase(place);
      data_.Prune(root, key, keys);
    }
    return TRegistryUndo::kUndone;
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
