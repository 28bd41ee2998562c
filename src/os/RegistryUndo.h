#pragma once
// The one rule for undoing the install journal's registry notes, for every
// registry: the store (os/RegistryStore.h, the POSIX registry and the tests'
// in-memory one) and the Windows registry reach it through TNotedKeys.
//
//   regwrite:  a value still as written is put back as it was (or removed),
//              and the keys the write created are removed while they hold
//              nothing else; one that holds something else is kept and
//              reported (kKeyLeft), the record staying for a later undo. A
//              value found as before was never written (or undone already):
//              only the keys are looked at. Anything else is a conflict,
//              undone only when forced.
//   regdelete: a key found missing is put back whole in its old place; one
//              found holding part of what was noted and nothing else (an
//              undo cut short, on either platform) is completed, which only
//              adds back what the install removed; one found whole is not
//              changed; one holding anything else is a conflict, replaced by
//              the noted one only when forced.
// The store's side of the notes (what a value or key was) is here too.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "os/Registry.h"
#include "os/RegistryStore.h"

namespace regnotes {

using TKeyNames = std::vector<std::string>;

// What the rule needs of a registry: keys named from a root.
class TNotedKeys {
 public:
  enum class TRead { kMissing, kRead, kUnreadable };
  virtual ~TNotedKeys() = default;
  // The value (its kind and bytes, texts as Windows-1250 with their NULs).
  virtual TRead ReadValue(TRegistryRoot root, const TKeyNames& key, const std::string& name, TRegistryValue& value) = 0;
  // Writes the value, creating the keys of the path that are missing.
  virtual bool WriteValue(TRegistryRoot root, const TKeyNames& key, const TRegistryValue& value) = 0;
  // Removes the value; true when it is gone.
  virtual bool DeleteValue(TRegistryRoot root, const TKeyNames& key, const std::string& name) = 0;
  // Removes the key when it holds nothing: kMissing when there is no such
  // key, kRead when it was removed, kUnreadable when it holds something or
  // cannot be removed.
  virtual TRead RemoveEmptyKey(TRegistryRoot root, const TKeyNames& key) = 0;
  // The key with everything under it.
  virtual TRead ReadKey(TRegistryRoot root, const TKeyNames& key, TRegistryKey& into) = 0;
  virtual bool DeleteKeyTree(TRegistryRoot root, const TKeyNames& key) = 0;
  // Makes the key hold everything the saved key holds, creating it (at the
  // position among its parent's subkeys, where the registry keeps an order)
  // when it is missing.
  virtual bool AddKey(TRegistryRoot root, const TKeyNames& key, size_t position, const TRegistryKey& saved) = 0;
};

// Undoes a "regwrite" or "regdelete" note. Raises a ScriptError for a note
// that lacks a field or holds a malformed one.
TRegistryUndo UndoNote(TNotedKeys& keys, const std::string& kind, const TRegistryNote& note, bool force);

// ---- the store's side

// The note for REGWRITE before it writes: the value as it was (if any), the
// value to be written, and how many keys of the path exist already.
TRegistryNote ValueWriteNote(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath,
                             const std::string& valueName, const std::string& newValue);
// The note for REGDELETEKEY before it deletes: the whole key in the store's
// text form and its place among its parent's subkeys. False when there is no
// such key.
bool KeyDeleteNote(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath, TRegistryNote& note);

// The store's keys, for UndoNote.
class TStoreKeys final : public TNotedKeys {
 public:
  explicit TStoreKeys(TRegistryStore& store) : store_(store) {}
  TRead ReadValue(TRegistryRoot root, const TKeyNames& key, const std::string& name, TRegistryValue& value) override;
  bool WriteValue(TRegistryRoot root, const TKeyNames& key, const TRegistryValue& value) override;
  bool DeleteValue(TRegistryRoot root, const TKeyNames& key, const std::string& name) override;
  TRead RemoveEmptyKey(TRegistryRoot root, const TKeyNames& key) override;
  TRead ReadKey(TRegistryRoot root, const TKeyNames& key, TRegistryKey& into) override;
  bool DeleteKeyTree(TRegistryRoot root, const TKeyNames& key) override;
  bool AddKey(TRegistryRoot root, const TKeyNames& key, size_t position, const TRegistryKey& saved) override;

 private:
  TRegistryKey* Find(TRegistryRoot root, const TKeyNames& key, size_t count);
  TRegistryStore& store_;
};

// Everything the key holds is in the other, the same (values by kind and bytes).
bool KeyWithin(const TRegistryKey& key, const TRegistryKey& other);
// Makes `into` hold everything `from` holds (values replaced, subkeys added last).
void MergeKey(const TRegistryKey& from, TRegistryKey& into);

}  // namespace regnotes
