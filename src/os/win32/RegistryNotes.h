#pragma once
// The install journal's registry notes on the system's registry: what a value
// or key was before a command changed it, in the fields every platform's
// journal holds (os/RegistryNoteFields.h), and putting it back on undo.
// Values of every kind keep their kind and bytes. Texts (REG_SZ,
// REG_EXPAND_SZ, REG_MULTI_SZ) and names are UTF-16 in the registry and
// Windows-1250 in a note, as the REGEDIT4 form holds them; one with a
// character Windows-1250 lacks cannot be noted exactly, so the change is
// refused (a ScriptError) rather than the value put back wrong later.

#include <cstddef>
#include <string>

#include "os/Registry.h"

namespace win32reg {

// How many keys of the path exist, from the root down.
size_t ExistingKeys(TRegistryRoot root, const std::string& keyPath);

// The note for REGWRITE before it writes; existingKeys is what
// ExistingKeys said before the key was opened (and the rest created).
TRegistryNote ValueWriteNote(TRegistryRoot root, const std::string& keyPath, const std::string& valueName,
                             const std::string& newValue, size_t existingKeys);

// The note for REGDELETEKEY before it deletes; false when there is no such key.
bool KeyDeleteNote(TRegistryRoot root, const std::string& keyPath, TRegistryNote& note);

// Undoes a "regwrite" or "regdelete" note. A deleted key found again with
// only part of what it held (an undo stopped half way) is completed; one
// holding anything else is a conflict unless forced.
TRegistryUndo UndoNote(const std::string& kind, const TRegistryNote& note, bool force);

}  // namespace win32reg
