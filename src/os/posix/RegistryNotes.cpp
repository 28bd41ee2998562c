/*
 * Turns a registry value write or key deletion into a note taken from the store before the change,
 * and undoes such notes on a store. UndoNote picks UndoValueWrite or UndoKeyDelete by record kind.
 * Both rebuild the path with KeyChain and compare the store as it is now with the note, so a
 * change already undone is reported as not changed, and one overwritten since is a conflict unless
 * forced. Empty keys that a write created are removed again on undo.
 */
#include "os/posix/RegistryNotes.h"

#include <algorithm>
#include <vector>

#include "base/ScriptError.h"
#include "os/RegistryNoteFields.h"

namespace regnotes {

namespace {

// The keys along a path, as far as they exist (the root first).
std::vector<TRegistryKey*> KeyChain(TRegistryStore& store, TRegistryRoot root, const std::vector<std::string>& names) {
  // chain[0] is the root, and a size of names.size() + 1 means the whole path exists; e.g. names
  // {Software, Game} with only Software present gives {root, Software}.
  std::vector<TRegistryKey*> chain{&store.Root(root)};
  for (const std::string& name : names) {
    TRegistryKey* next = chain.back()->FindSubkey(name);
    if (!next) break;
    chain.push_back(next);
  }
  return chain;
}

bool SameValue(const TRegistryValue* value, uint32_t type, const std::string& data) {
  return value && value->type == type && value->data == data;
}

// Removes the keys the write created, deepest first, while they are empty.
void PruneCreatedKeys(std::vector<TRegistryKey*>& chain, size_t keysBefore) {
  // Entries past index keysBefore were added by the write; e.g. keysBefore 1 and chain {root,
  // Software, Deep, Key} removes Key, then Deep if it is now empty.
  while (chain.size() > keysBefore + 1) {
    TRegistryKey* key = chain.back();
    if (!key->Values().empty() || !key->Subkeys().empty()) return;
    chain.pop_back();
    chain.back()->RemoveSubkey(key->Name());
  }
}

TRegistryUndo UndoValueWrite(TRegistryStore& store, const TRegistryNote& note, bool force) {
  TRegistryRoot root = RootOf(note);
  std::vector<std::string> names = KeyNamesOf(note);
  const std::string& name = Get(note, "name");
  bool had = Get(note, "had") == "yes";
  TRegistryValue old = had ? OldValueOf(note) : TRegistryValue{name, 0, {}};
  uint32_t oldType = old.type;
  const std::string& oldData = old.data;
  size_t keysBefore = GetNumber(note, "keys");

  std::vector<TRegistryKey*> chain = KeyChain(store, root, names);
  TRegistryKey* key = chain.size() == names.size() + 1 ? chain.back() : nullptr;
  const TRegistryValue* now = key ? key->FindValue(name) : nullptr;
  // Strings are stored with a trailing NUL, as WriteString writes them.
  bool written = SameValue(now, kRegString, Get(note, "new") + '\0');
  bool asBefore = had ? SameValue(now, oldType, oldData) : now == nullptr;
  if (!written && asBefore) {
    PruneCreatedKeys(chain, keysBefore);
    return TRegistryUndo::kNotChanged;
  }
  // The value now holds something other than what was written or what was there before.
  if (!written && !force) return TRegistryUndo::kConflict;
  if (had) {
    if (!key) key = store.CreateKey(root, Get(note, "key"));
    // A key that cannot be created leaves the store as it is and reports a conflict.
    if (!key) return TRegistryUndo::kConflict;
    key->SetValue(TRegistryValue{name, oldType, oldData});
  } else if (key) {
    key->RemoveValue(name);
    PruneCreatedKeys(chain, keysBefore);
  }
  return TRegistryUndo::kUndone;
}

TRegistryUndo UndoKeyDelete(TRegistryStore& store, const TRegistryNote& note, bool force) {
  TRegistryRoot root = RootOf(note);
  std::vector<std::string> names = KeyNamesOf(note);
  if (names.empty()) throw ScriptError("bad key path");
  const std::string& text = Get(note, "data");
  std::unique_ptr<TRegistryKey> saved = SavedKeyOf(note);
  size_t index = GetNumber(note, "index");

  std::vector<TRegistryKey*> chain = KeyChain(store, root, names);
  // The key exists again; when its text matches the note, the deletion never took effect or was
  // already undone.
  if (chain.size() == names.size() + 1) {
    TRegistryKey& present = *chain.back();
    if (SerializeKeyAlone(root, present) == text) return TRegistryUndo::kNotChanged;
    if (!force) return TRegistryUndo::kConflict;
    TRegistryKey& parent = *chain[chain.size() - 2];
    ptrdiff_t position = parent.PositionOf(present.Name());
    // When forced, the saved key replaces the present one at the same place among its siblings.
    parent.RemoveSubkey(names.back());
    parent.InsertSubkey(static_cast<size_t>(position), std::move(saved));
    return TRegistryUndo::kUndone;
  }
  TRegistryKey* parent = &store.Root(root);
  // Missing ancestors are recreated before the saved key goes back at its recorded index.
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
  // existing counts the path's keys present before the first missing one; for Software\Deep\Key
  // with only Software present it is 1.
  size_t existing = 0;
  for (const std::string& name : names) {
    key = key->FindSubkey(name);
    if (!key) break;
    ++existing;
  }
  const TRegistryValue* old = key ? key->FindValue(valueName) : nullptr;
  return ValueWriteFields(root, keyPath, valueName, newValue, existing, old);
}

bool KeyDeleteNote(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath, TRegistryNote& note) {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names) || names.empty()) return false;
  const TRegistryKey* parent = &store.Root(root);
  for (size_t i = 0; i + 1 < names.size() && parent; ++i) parent = parent->FindSubkey(names[i]);
  const TRegistryKey* key = parent ? parent->FindSubkey(names.back()) : nullptr;
  if (!key) return false;
  // The position among the parent's subkeys lets undo put the key back in its old place.
  note = KeyDeleteFields(root, keyPath, static_cast<size_t>(parent->PositionOf(names.back())), *key);
  return true;
}

TRegistryUndo UndoNote(TRegistryStore& store, const std::string& kind, const TRegistryNote& note, bool force) {
  if (kind == "regwrite") return UndoValueWrite(store, note, force);
  if (kind == "regdelete") return UndoKeyDelete(store, note, force);
  throw ScriptError("unknown registry record kind " + kind);
}

}  // namespace regnotes
