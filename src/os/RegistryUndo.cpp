/*
 * Undoes journalled registry notes against any TNotedKeys backend, and builds those notes for the
 * in-memory store. UndoNote picks the undo by note kind. Each undo reads the key or value as it is
 * now and compares it with what the note recorded. It then leaves it alone, restores it, or
 * reports a conflict unless forced. KeyWithin and MergeKey compare and copy key trees recursively.
 * TStoreKeys serves the TNotedKeys calls by walking subkeys by name from a store root.
 * ValueWriteNote and KeyDeleteNote must run before the write or delete they describe.
 */
#include "os/RegistryUndo.h"

#include "base/ScriptError.h"
#include "os/RegistryNoteFields.h"

namespace regnotes {

namespace {

TKeyNames Prefix(const TKeyNames& names, size_t count) { return TKeyNames(names.begin(), names.begin() + count); }

bool Same(const TRegistryValue& a, uint32_t type, const std::string& data) { return a.type == type && a.data == data; }

// Removes the keys the write created, deepest first, while they hold
// nothing. False when one holds something else and stays.
bool RemoveCreatedKeys(TNotedKeys& keys, TRegistryRoot root, const TKeyNames& names, size_t keysBefore) {
  // Tries the longest path first and only the prefixes longer than keysBefore: names A,B,C with
  // keysBefore 1 try A\B\C, then A\B, and leave A. A missing key is passed over; a non-empty one
  // stops the loop.
  for (size_t count = names.size(); count > keysBefore; --count)
    if (keys.RemoveEmptyKey(root, Prefix(names, count)) == TNotedKeys::TRead::kUnreadable) return false;
  return true;
}

TRegistryUndo UndoValueWrite(TNotedKeys& keys, const TRegistryNote& note, bool force) {
  TRegistryRoot root = RootOf(note);
  TKeyNames names = KeyNamesOf(note);
  const std::string& name = Get(note, "name");
  bool had = Get(note, "had") == "yes";
  // The placeholder is never read, because old is used only when had is true.
  TRegistryValue old = had ? OldValueOf(note) : TRegistryValue{name, 0, {}};
  size_t keysBefore = GetNumber(note, "keys");

  TRegistryValue now;
  TNotedKeys::TRead read = keys.ReadValue(root, names, name, now);
  bool read_ = read == TNotedKeys::TRead::kRead;
  // Counts as written only when the value is a string holding the noted text plus its NUL: new
  // "abc" matches data "abc\0".
  bool written = read_ && Same(now, kRegString, Get(note, "new") + '\0');
  // With no earlier value, "as before" means the value is absent.
  bool asBefore = had ? read_ && Same(now, old.type, old.data) : read == TNotedKeys::TRead::kMissing;
  // Neither as written nor changed, so only the created keys are looked at.
  if (!written && asBefore)
    return RemoveCreatedKeys(keys, root, names, keysBefore) ? TRegistryUndo::kNotChanged : TRegistryUndo::kKeyLeft;
  // Matches neither the written nor the earlier state.
  if (!written && !force) return TRegistryUndo::kConflict;
  if (had) return keys.WriteValue(root, names, old) ? TRegistryUndo::kUndone : TRegistryUndo::kFailed;
  if (!keys.DeleteValue(root, names, name)) return TRegistryUndo::kFailed;
  return RemoveCreatedKeys(keys, root, names, keysBefore) ? TRegistryUndo::kUndone : TRegistryUndo::kKeyLeft;
}

TRegistryUndo UndoKeyDelete(TNotedKeys& keys, const TRegistryNote& note, bool force) {
  TRegistryRoot root = RootOf(note);
  TKeyNames names = KeyNamesOf(note);
  if (names.empty()) throw ScriptError("bad key path");
  std::unique_ptr<TRegistryKey> saved = SavedKeyOf(note);
  size_t index = GetNumber(note, "index");

  TRegistryKey now(saved->Name());
  TNotedKeys::TRead read = keys.ReadKey(root, names, now);
  // The key holds nothing beyond the saved copy. When each also holds the other, the two are
  // equal; otherwise AddKey below merges back what is missing.
  if (read == TNotedKeys::TRead::kRead && KeyWithin(now, *saved)) {
    if (KeyWithin(*saved, now)) return TRegistryUndo::kNotChanged;
    // Part of what was noted and nothing else: completed.
  } else if (read != TNotedKeys::TRead::kMissing) {
    if (!force) return TRegistryUndo::kConflict;
    // Forced: the whole present tree goes before the saved key is put back.
    if (!keys.DeleteKeyTree(root, names)) return TRegistryUndo::kFailed;
  }
  return keys.AddKey(root, names, index, *saved) ? TRegistryUndo::kUndone : TRegistryUndo::kFailed;
}

}  // namespace

TRegistryUndo UndoNote(TNotedKeys& keys, const std::string& kind, const TRegistryNote& note, bool force) {
  if (kind == "regwrite") return UndoValueWrite(keys, note, force);
  if (kind == "regdelete") return UndoKeyDelete(keys, note, force);
  throw ScriptError("unknown registry record kind " + kind);
}

// Containment in one direction only: an empty key is within any key, and extra contents in other
// are ignored.
bool KeyWithin(const TRegistryKey& key, const TRegistryKey& other) {
  for (const TRegistryValue& value : key.Values()) {
    const TRegistryValue* there = other.FindValue(value.name);
    if (!there || !Same(*there, value.type, value.data)) return false;
  }
  for (const auto& sub : key.Subkeys()) {
    const TRegistryKey* there = other.FindSubkey(sub->Name());
    if (!there || !KeyWithin(*sub, *there)) return false;
  }
  return true;
}

void MergeKey(const TRegistryKey& from, TRegistryKey& into) {
  for (const TRegistryValue& value : from.Values()) into.SetValue(value);
  for (const auto& sub : from.Subkeys()) MergeKey(*sub, into.FindOrAddSubkey(sub->Name()));
}

// ---- the store

TRegistryNote ValueWriteNote(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath,
                             const std::string& valueName, const std::string& newValue) {
  TKeyNames names;
  SplitKeyPath(keyPath, names);
  const TRegistryKey* key = &store.Root(root);
  // Counts the leading path keys that exist already. For A\B\C with only A present this is 1,
  // which the undo later uses as keysBefore.
  size_t existing = 0;
  for (const std::string& name : names) {
    key = key->FindSubkey(name);
    if (!key) break;
    ++existing;
  }
  // Null when the path stops short, so the note records no earlier value.
  const TRegistryValue* old = key ? key->FindValue(valueName) : nullptr;
  return ValueWriteFields(root, keyPath, valueName, newValue, existing, old);
}

bool KeyDeleteNote(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath, TRegistryNote& note) {
  TKeyNames names;
  if (!SplitKeyPath(keyPath, names) || names.empty()) return false;
  const TRegistryKey* parent = &store.Root(root);
  // Stops at the parent of the last name. For a one-name path this is the root, and it is null
  // when a middle key is missing.
  for (size_t i = 0; i + 1 < names.size() && parent; ++i) parent = parent->FindSubkey(names[i]);
  const TRegistryKey* key = parent ? parent->FindSubkey(names.back()) : nullptr;
  if (!key) return false;
  note = KeyDeleteFields(root, keyPath, static_cast<size_t>(parent->PositionOf(names.back())), *key);
  return true;
}

TRegistryKey* TStoreKeys::Find(TRegistryRoot root, const TKeyNames& key, size_t count) {
  TRegistryKey* at = &store_.Root(root);
  // count lets callers stop before the end, for example size minus 1 for the parent. The result is
  // null as soon as one name is missing.
  for (size_t i = 0; i < count && at; ++i) at = at->FindSubkey(key[i]);
  return at;
}

TNotedKeys::TRead TStoreKeys::ReadValue(TRegistryRoot root, const TKeyNames& key, const std::string& name,
                                        TRegistryValue& value) {
  TRegistryKey* at = Find(root, key, key.size());
  const TRegistryValue* found = at ? at->FindValue(name) : nullptr;
  if (!found) return TRead::kMissing;
  value = *found;
  return TRead::kRead;
}

bool TStoreKeys::WriteValue(TRegistryRoot root, const TKeyNames& key, const TRegistryValue& value) {
  TRegistryKey* at = &store_.Root(root);
  // Checked before any key is created, so a path that is too deep leaves the store untouched.
  if (key.size() > kMaxKeyDepth) return false;
  for (const std::string& name : key) at = &at->FindOrAddSubkey(name);
  at->SetValue(value);
  return true;
}

bool TStoreKeys::DeleteValue(TRegistryRoot root, const TKeyNames& key, const std::string& name) {
  // Reports true even when the key or value was already missing, since it is gone either way.
  if (TRegistryKey* at = Find(root, key, key.size())) at->RemoveValue(name);
  return true;
}

TNotedKeys::TRead TStoreKeys::RemoveEmptyKey(TRegistryRoot root, const TKeyNames& key) {
  if (key.empty()) return TRead::kUnreadable;
  TRegistryKey* parent = Find(root, key, key.size() - 1);
  TRegistryKey* at = parent ? parent->FindSubkey(key.back()) : nullptr;
  if (!at) return TRead::kMissing;
  // A key holding anything is reported unreadable, and that makes RemoveCreatedKeys stop and keep
  // it.
  if (!at->Values().empty() || !at->Subkeys().empty()) return TRead::kUnreadable;
  parent->RemoveSubkey(key.back());
  return TRead::kRead;
}

TNotedKeys::TRead TStoreKeys::ReadKey(TRegistryRoot root, const TKeyNames& key, TRegistryKey& into) {
  TRegistryKey* at = key.empty() ? nullptr : Find(root, key, key.size());
  if (!at) return TRead::kMissing;
  // Merges into the caller's key, which UndoKeyDelete names after the saved one.
  MergeKey(*at, into);
  return TRead::kRead;
}

bool TStoreKeys::DeleteKeyTree(TRegistryRoot root, const TKeyNames& key) {
  TRegistryKey* parent = key.empty() ? nullptr : Find(root, key, key.size() - 1);
  // False when the parent or the key is missing.
  return parent && parent->RemoveSubkey(key.back());
}

bool TStoreKeys::AddKey(TRegistryRoot root, const TKeyNames& key, size_t position, const TRegistryKey& saved) {
  if (key.empty() || key.size() > kMaxKeyDepth) return false;
  TRegistryKey* parent = &store_.Root(root);
  for (size_t i = 0; i + 1 < key.size(); ++i) parent = &parent->FindOrAddSubkey(key[i]);
  // A key already present keeps its place and only gains the saved contents. The position applies
  // only to a new key.
  if (TRegistryKey* present = parent->FindSubkey(key.back())) {
    MergeKey(saved, *present);
    return true;
  }
  auto added = std::make_unique<TRegistryKey>(saved.Name());
  MergeKey(saved, *added);
  return parent->InsertSubkey(position, std::move(added));
}

}  // namespace regnotes
