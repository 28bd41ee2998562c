/*
 * Names the six roots in TRegistryRoot's order and gives TRegistry's journal hooks a default that
 * raises a ScriptError, so a registry that does not override them makes the journal refuse each
 * change.
 */
#include "os/Registry.h"

#include "base/ScriptError.h"

const char* const kRegistryRootNames[kRegistryRootCount] = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
    "HKEY_USERS",        "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};

namespace {

[[noreturn]] void NotRecordable() { throw ScriptError("this registry cannot record its changes in an install journal"); }

}  // namespace

TRegistryNote TRegistry::NoteValueWrite(const std::string&, const std::string&, const std::string&) { NotRecordable(); }

bool TRegistry::NoteKeyDelete(const std::string&, TRegistryNote&) { NotRecordable(); }

TRegistryUndo TRegistry::UndoNoted(const std::string&, const TRegistryNote&, bool) { NotRecordable(); }
