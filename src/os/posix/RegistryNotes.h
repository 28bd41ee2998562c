#pragma once
// The store's side of the install journal's registry records: what a value or
// key was before a command changed it, and putting it back on undo. Works on
// the whole store, so undo can restore a value or key in its old place (the
// store's text keeps keys and values in their order).

#include <string>

#include "os/Registry.h"
#include "os/RegistryStore.h"

namespace regnotes {

// The note for REGWRITE before it writes: the value as it was (if any), the
// value to be written, and how many keys of the path exist already (the rest
// are created by the write and removed again by undo).
TRegistryNote ValueWriteNote(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath,
                             const std::string& valueName, const std::string& newValue);

// The note for REGDELETEKEY before it deletes: the whole key in the store's
// text form and its place among its parent's subkeys. False when there is no
// such key (nothing will be deleted).
bool KeyDeleteNote(const TRegistryStore& store, TRegistryRoot root, const std::string& keyPath, TRegistryNote& note);

// Undoes a "regwrite" or "regdelete" note on the store. With force a
// conflict is undone too (and reported as undone). Raises a ScriptError for a
// note that lacks a field or holds a malformed one.
TRegistryUndo UndoNote(TRegistryStore& store, const std::string& kind, const TRegistryNote& note, bool force);

}  // namespace regnotes
