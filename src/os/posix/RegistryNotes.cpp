#include "os/posix/RegistryNotes.h"

#include <algorithm>
#include <vector>

#include "base/ScriptError.h"

namespace regnotes {

namespace {

const std::string& Get(const TRegistryNote& note, const std::string& name) {
  for (const auto& [field, value] : note)
    if (field == name) return value;
  throw ScriptError("missing field " + name);
}

size_t GetNumber(const TRegistryNote& note, const std::string& name) {
  const std::string& text = Get(note, name);
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    throw ScriptError("field " + name + " is not a number");
  return static_cast<size_t>(std::stoull(text));
}

TRegistryRoot RootNamed(const std::string& name) {
  for (int i = 0; i < kRegistryRootCount; ++i)
    if (name == kRegistryRootNames[i]) return static_cast<TRegistryRoot>(i);
  throw ScriptError("unknown registry root " + name);
}

std::string HexOf(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    out += digits[static_cast<unsigned char>(c) >> 4];
    out += digits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

std::string BytesOfHex(const std::string& hex) {
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (hex.size() % 2) throw ScriptError("bad hex data");
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = value(hex[i]), low = value(hex[i + 1]);
    if (high < 0 || low < 0) throw ScriptError("bad hex data");
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// The keys along a path, as far as they exist (the root first).
std::vector<TRegistryKey*> KeyChain(TRegistryStore& store, TRegistryRoot root, const std::vector<std::string>& names) {
  std::vector<TRegistryKey*> chain{&store.Root(root)};
  for (const std::string& name : names) {
    TRegistryKey* next = chain.back()->FindSubkey(name);
    if (!next) break;
    chain.push_back(next);
  }
  return chain;
}

std::vector<std::string> NamesOf(const std::string& keyPath) {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names)) throw ScriptError("bad key path");
  return names;
}

// The key saved in a note, taken out of the store its text makes.
std::unique_ptr<TRegistryKey> KeyOfText(TRegistryRoot root, const std::string& text) {
  TRegistryStore alone = TRegistryStore::Parse(text);
  if (alone.Root(root).Subkeys().size() != 1) throw ScriptError("bad key data");
  return alone.Root(root).TakeSubkey(alone.Root(root).Subkeys()[0]->Name());
}

bool SameValue(const TRegistryValue* value, uint32_t type, const std::string& data) {
  return value && value->type == type && value->data == data;
}

// Removes the keys the write created, deepest first, while they are empty.
void PruneCreatedKeys(std::vector<TRegistryKey*>& chain, size_t keysBefore) {
  while (chain.size() > keysBefore + 1) {
    TRegistryKey* key = chain.back();
    if (!key->Values().empty() || !key->Subkeys().empty()) return;
    chain.pop_back();
    chain.back()->RemoveSubkey(key->Name());
  }
}

TRegistryUndo UndoValueWrite(TRegistryStore& store, const TRegistryNote& note, bool force) {
  TRegistryRoot root = RootNamed(Get(note, "root"));
  std::vector<std::string> names = NamesOf(Get(note, "key"));
  const std::string& name = Get(note, "name");
  bool had = Get(note, "had") == "yes";
  uint32_t oldType = had ? static_cast<uint32_t>(GetNumber(note, "type")) : 0;
  std::string oldData = had ? BytesOfHex(Get(note, "old")) : std::string();
  size_t keysBefore = GetNumber(note, "keys");

  std::vector<TRegistryKey*> chain = KeyChain(store, root, names);
  TRegistryKey* key = chain.size() == names.size() + 1 ? chain.back() : nullptr;
  const TRegistryValue* now = key ? key->FindValue(name) : nullptr;
  bool written = SameValue(now, kRegString, Get(note, "new") + '\0');
  bool asBefore = had ? SameValue(now, oldType, oldData) : now == nullptr;
  if (!written && asBefore) {
    PruneCreatedKeys(chain, keysBefore);
    return TRegistryUndo::kNotChanged;
  }
  if (!written && !force) return TRegistryUndo::kConflict;
  if (had) {
    if (!key) key = store.CreateKey(root, Get(note, "key"));
    if (!key) return TRegistryUndo::kConflict;
    key->SetValue(TRegistryValue{name, oldType, oldData});
  } else if (key) {
    key->RemoveValue(name);
    PruneCreatedKeys(chain, keysBefore);
  }
  return TRegistryUndo::kUndone;
}

TRegistryUndo UndoKeyDelete(TRegistryStore& store, const TRegistryNote& note, bool force) {
  TRegistryRoot root = RootNamed(Get(note, "root"));
  std::vector<std::string> names = NamesOf(Get(note, "key"));
  if (names.empty()) throw ScriptError("bad key path");
  const std::string& text = Get(note, "data");
  std::unique_ptr<TRegistryKey> saved = KeyOfText(root, text);
  size_t index = GetNumber(note, "index");

  std::vector<TRegistryKey*> chain = KeyChain(store, root, names);
  if (chain.size() == names.size() + 1) {
    TRegistryKey& present = *chain.back();
    if (SerializeKeyAlone(root, present) == text) return TRegistryUndo::kNotChanged;
    if (!force) return TRegistryUndo::kConflict;
    TRegistryKey& parent = *chain[chain.size() - 2];
    ptrdiff_t position = parent.PositionOf(present.Name());
    parent.RemoveSubkey(names.back());
    parent.InsertSubkey(static_cast<size_t>(position), std::move(saved));
    return TRegistryUndo::kUndone;
  }
  TRegistryKey* parent = &store.Root(root);
  for (size_t i = 0; i + 1 < names.size(); ++i) parent = &parent->FindOrAddSubkey(names[i]);
  parent->InsertSubkey(index, std::move(saved));
  return TRegistryUndo::kUndone;
}

}  // namespace

TRegistryNote ValueWriteNote(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath,
                             const std::string& valueName, const std::string& newValue) {
  std::vector<std::string> names;
  SplitKeyPath(keyPath, names);
  const TRegistryKey* key = &store.Root(root);
  size_t existing = 0;
  for (const std::string& name : names) {
    key = key->FindSubkey(name);
    if (!key) break;
    ++existing;
  }
  const TRegistryValue* old = key ? key->FindValue(valueName) : nullptr;
  TRegistryNote note{{"root", kRegistryRootNames[static_cast<int>(root)]},
                     {"key", keyPath},
                     {"name", valueName},
                     {"new", newValue},
                     {"keys", std::to_string(existing)},
                     {"had", old ? "yes" : "no"}};
  if (old) {
    note.emplace_back("type", std::to_string(old->type));
    note.emplace_back("old", HexOf(old->data));
  }
  return note;
}

bool KeyDeleteNote(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath, TRegistryNote& note) {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names) || names.empty()) return false;
  const TRegistryKey* parent = &store.Root(root);
  for (size_t i = 0; i + 1 < names.size() && parent; ++i) parent = parent->FindSubkey(names[i]);
  const TRegistryKey* key = parent ? parent->FindSubkey(names.back()) : nullptr;
  if (!key) return false;
  note = {{"root", kRegistryRootNames[static_cast<int>(root)]},
          {"key", keyPath},
          {"index", std::to_string(parent->PositionOf(names.back()))},
          {"data", SerializeKeyAlone(root, *key)}};
  return true;
}

TRegistryUndo UndoNote(TRegistryStore& store, const std::string& kind, const TRegistryNote& note, bool force) {
  if (kind == "regwrite") return UndoValueWrite(store, note, force);
  if (kind == "regdelete") return UndoKeyDelete(store, note, force);
  throw ScriptError("unknown registry record kind " + kind);
}

}  // namespace regnotes
