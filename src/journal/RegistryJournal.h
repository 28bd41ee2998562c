#pragma once
// The registry side of the install journal: what a value or key was before a
// command changed it, and putting it back on undo. Works on the whole store,
// so undo can restore a value or key in its old place (the store's text keeps
// keys and values in their order).

#include <string>

#include "journal/JournalRecord.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"

namespace journal {

// The record for REGWRITE before it writes: the value as it was (if any), the
// value to be written, and how many keys of the path exist already (the rest
// are created by the write and removed again by undo).
TJournalRecord ValueWriteRecord(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath,
                                const std::string& valueName, const std::string& newValue);

// The record for REGDELETEKEY before it deletes: the whole key in the store's
// text form and its place among its parent's subkeys. False when there is no
// such key (nothing will be deleted).
bool KeyDeleteRecord(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath,
                     TJournalRecord& record);

enum class TUndoOutcome {
  kUndone,       // put back as it was
  kNotChanged,   // the change had not happened (the run stopped before it)
  kConflict,     // changed since; left as it is
};

// Undoes a "regwrite" or "regdelete" record on the store. With force a
// conflict is undone too (and reported as undone).
TUndoOutcome UndoRegistryRecord(TRegistryStore& store, const TJournalRecord& record, bool force);

// "HKEY_CURRENT_USER" and the like back to the root; raises for other names.
TRegistryRoot RootNamed(const std::string& name);

}  // namespace journal
