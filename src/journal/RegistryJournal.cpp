/*
 * Records the registry as it was before REGWRITE and REGDELETEKEY change it, and puts it back on
 * undo, working on a whole TRegistryStore in memory. ValueWriteRecord and KeyDeleteRecord must run
 * before their change: they capture the old value's type and data as hex, how many keys of the
 * path already existed, or a deleted key's full text and its index among its siblings.
 * UndoRegistryRecord picks the undo by the record's verb. Each undo compares the store now with
 * the record to tell a change that never happened from one made again since (a conflict unless
 * forced) from one it may reverse.
 */
#include "journal/RegistryJournal.h"

#include <algorithm>
#include <vector>

#include "engine/ScriptError.h"

namespace journal {

namespace {

// Each byte becomes two lowercase digits, high half first: a byte of 31 gives "1f".
std::string HexOf(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    out += digits[static_cast<unsigned char>(c) >> 4];
    out += digits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

// The inverse of HexOf, so it accepts only lowercase digits. An odd length or any other character
// raises a ScriptError. For example, "1f" gives 1*16+15 = 31.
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
  // Stops at the first missing key, so the chain's size minus one is the number of leading keys
  // that exist. Callers compare it with names.size()+1 to learn whether the whole path exists.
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

// The key and everything under it in the store's text form.
std::string KeyText(TRegistryRoot root, const TRegistryKey& key) {
  // A copy under an otherwise empty store serializes the key and its subtree alone. This lets
  // UndoKeyDelete compare the key now with the recorded text directly.
  TRegistryStore alone;
  alone.Root(root).subkeys.push_back(key);
  return alone.Serialize();
}

TRegistryKey KeyOfText(TRegistryRoot root, const std::string& text) {
  TRegistryStore alone = TRegistryStore::Parse(text);
  // Anything but exactly one key under the root means the recorded data is damaged.
  if (alone.Root(root).subkeys.size() != 1) throw ScriptError("bad key data");
  return alone.Root(root).subkeys[0];
}

// A null value never matches, so a missing value is neither "written" nor "as before" when the
// record says it existed.
bool SameValue(const TRegistryValue* value, uint32_t type, const std::string& data) {
  return value && value->type == type && value->data == data;
}

void RemoveValue(TRegistryKey& key, const std::string& name) {
  const TRegistryValue* value = key.FindValue(name);
  if (!value) return;
  // The value's index is its pointer's offset in key.values.
  key.values.erase(key.values.begin() + (value - key.values.data()));
}

// Removes the keys the write created, deepest first, while they are empty.
void PruneCreatedKeys(std::vector<TRegistryKey*>& chain, size_t keysBefore) {
  // Keys at chain index keysBefore+1 and deeper were made by the write. Example: keys=1 and a
  // three-name path give a chain of 4, so at most indices 3 and 2 go. Removal stops at the first
  // key holding a value or subkey, which keeps a key another add-on wrote into.
  while (chain.size() > keysBefore + 1) {
    TRegistryKey* key = chain.back();
    if (!key->values.empty() || !key->subkeys.empty()) return;
    chain.pop_back();
    auto& siblings = chain.back()->subkeys;
    siblings.erase(siblings.begin() + (key - siblings.data()));
  }
}

TUndoOutcome UndoValueWrite(TRegistryStore& store, const TJournalRecord& record, bool force) {
  TRegistryRoot root = RootNamed(record.Get("root"));
  std::vector<std::string> names = NamesOf(record.Get("key"));
  const std::string& name = record.Get("name");
  bool had = record.Get("had") == "yes";
  uint32_t oldType = had ? static_cast<uint32_t>(record.GetNumber("type")) : 0;
  std::string oldData = had ? BytesOfHex(record.Get("old")) : std::string();
  // The number of keys of the path that existed before the write.
  size_t keysBefore = static_cast<size_t>(record.GetNumber("keys"));

  std::vector<TRegistryKey*> chain = KeyChain(store, root, names);
  // Stays null unless every key of the path exists now.
  TRegistryKey* key = chain.size() == names.size() + 1 ? chain.back() : nullptr;
  const TRegistryValue* now = key ? key->FindValue(name) : nullptr;
  // The write's result is a string-typed value whose data is the text plus one NUL.
  bool written = SameValue(now, kRegString, record.Get("new") + '\0');
  bool asBefore = had ? SameValue(now, oldType, oldData) : now == nullptr;
  // Not the written value but already the old state: the run stopped before the write. Empty
  // created keys are still pruned.
  if (!written && asBefore) {
    PruneCreatedKeys(chain, keysBefore);
    return TUndoOutcome::kNotChanged;
  }
  // Neither written nor as before means something else changed the value since.
  if (!written && !force) return TUndoOutcome::kConflict;
  if (had) {
    // When forced, a path removed since is created again so the old value has a place.
    if (!key) key = store.CreateKey(root, record.Get("key"));
    if (!key) return TUndoOutcome::kConflict;
    key->SetValue(TRegistryValue{name, oldType, oldData});
  } else if (key) {
    RemoveValue(*key, name);
    PruneCreatedKeys(chain, keysBefore);
  }
  return TUndoOutcome::kUndone;
}

TUndoOutcome UndoKeyDelete(TRegistryStore& store, const TJournalRecord& record, bool force) {
  TRegistryRoot root = RootNamed(record.Get("root"));
  const std::string& keyPath = record.Get("key");
  std::vector<std::string> names = NamesOf(keyPath);
  if (names.empty()) throw ScriptError("bad key path");
  const std::string& text = record.Get("data");
  TRegistryKey saved = KeyOfText(root, text);
  size_t index = static_cast<size_t>(record.GetNumber("index"));

  std::vector<TRegistryKey*> chain = KeyChain(store, root, names);
  // If the key exists now, identical text means the deletion never happened. Otherwise it is a
  // conflict, or when forced it is overwritten with the saved copy.
  if (chain.size() == names.size() + 1) {
    TRegistryKey& present = *chain.back();
    if (KeyText(root, present) == text) return TUndoOutcome::kNotChanged;
    if (!force) return TUndoOutcome::kConflict;
    present = saved;
    return TUndoOutcome::kUndone;
  }
  // Missing parents are recreated empty so the saved key can go back.
  std::vector<std::string> parentNames(names.begin(), names.end() - 1);
  TRegistryKey* parent = &store.Root(root);
  for (const std::string& name : parentNames) {
    TRegistryKey* next = parent->FindSubkey(name);
    if (!next) {
      parent->subkeys.push_back(TRegistryKey{name, {}, {}});
      next = &parent->subkeys.back();
    }
    parent = next;
  }
  auto& siblings = parent->subkeys;
  // The recorded index is clamped to the current sibling count. For example, index 3 with 2
  // siblings left inserts at 2.
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), saved);
  return TUndoOutcome::kUndone;
}

}  // namespace

TRegistryRoot RootNamed(const std::string& name) {
  // The root's position in kRegistryRootNames is its enum value.
  for (int i = 0; i < kRegistryRootCount; ++i)
    if (name == kRegistryRootNames[i]) return static_cast<TRegistryRoot>(i);
  throw ScriptError("unknown registry root " + name);
}

TJournalRecord ValueWriteRecord(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath,
                                const std::string& valueName, const std::string& newValue) {
  std::vector<std::string> names;
  SplitKeyPath(keyPath, names);
  const TRegistryKey* key = &store.Root(root);
  size_t existing = 0;
  // Example: path Game\New\Deep with only Game present gives keys=1, so undo may prune New and
  // Deep.
  for (const std::string& name : names) {
    key = key->FindSubkey(name);
    if (!key) break;
    ++existing;
  }
  const TRegistryValue* old = key ? key->FindValue(valueName) : nullptr;
  TJournalRecord record;
  record.verb = "regwrite";
  record.With("root", kRegistryRootNames[static_cast<int>(root)])
      .With("key", keyPath)
      .With("name", valueName)
      .With("new", newValue)
      .With("keys", std::to_string(existing))
      .With("had", old ? "yes" : "no");
  // Type and old data are written only when the value existed, matching the reads in
  // UndoValueWrite.
  if (old) record.With("type", std::to_string(old->type)).With("old", HexOf(old->data));
  return record;
}

bool KeyDeleteRecord(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath,
                     TJournalRecord& record) {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names) || names.empty()) return false;
  const TRegistryKey* parent = &store.Root(root);
  // Walks to the parent of the last name, stopping once a key is missing.
  for (size_t i = 0; i + 1 < names.size() && parent; ++i) parent = parent->FindSubkey(names[i]);
  const TRegistryKey* key = parent ? parent->FindSubkey(names.back()) : nullptr;
  if (!key) return false;
  record.verb = "regdelete";
  record.With("root", kRegistryRootNames[static_cast<int>(root)])
      .With("key", keyPath)
      .With("index", std::to_string(key - parent->subkeys.data()))
      .With("data", KeyText(root, *key));
  return true;
}

TUndoOutcome UndoRegistryRecord(TRegistryStore& store, const TJournalRecord& record, bool force) {
  // Any verb other than "regwrite" goes to the key-deletion undo.
  if (record.verb == "regwrite") return UndoValueWrite(store, record, force);
  return UndoKeyDelete(store, record, force);
}

}  // namespace journal
