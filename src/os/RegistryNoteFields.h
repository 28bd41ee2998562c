#pragma once
// The fields of the install journal's registry notes, shared by every
// platform's registry so that a journal reads the same wherever it was
// written:
//   regwrite:  root, key, name, new (the text written), keys (how many keys
//              of the path existed before), had (yes/no), and when it had a
//              value: type (the registry's number for its kind) and old (its
//              bytes in hex, texts as Windows-1250 bytes with their NULs);
//   regdelete: root, key, index (its place among its parent's subkeys) and
//              data (the key with everything under it in the REGEDIT4 form).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "os/Registry.h"
#include "os/RegistryStore.h"

namespace regnotes {

TRegistryNote ValueWriteFields(TRegistryRoot root, const std::string& keyPath, const std::string& valueName,
                               const std::string& newValue, size_t existingKeys, const TRegistryValue* old);
TRegistryNote KeyDeleteFields(TRegistryRoot root, const std::string& keyPath, size_t index, const TRegistryKey& key);

// Reading a note back; each raises a ScriptError for a missing or malformed field.
const std::string& Get(const TRegistryNote& note, const std::string& name);
size_t GetNumber(const TRegistryNote& note, const std::string& name);
TRegistryRoot RootOf(const TRegistryNote& note);
// The "key" field cut into its key names.
std::vector<std::string> KeyNamesOf(const TRegistryNote& note);
// The old value of a regwrite note that had one.
TRegistryValue OldValueOf(const TRegistryNote& note);
// The key saved in a regdelete note's data.
std::unique_ptr<TRegistryKey> SavedKeyOf(const TRegistryNote& note);

std::string HexOf(std::string_view bytes);

}  // namespace regnotes
