#pragma once
// The whole registry store, for work that spans more than one value: the
// install journal notes a key before it is deleted and puts it back on undo.

#include <functional>

#include "platform/RegistryStore.h"

// The store as it is now. Raises like the registry commands when it is damaged.
TRegistryStore ReadRegistryStore();
// Runs a change on the store under the writers' lock and puts the result in
// place when the change returns true. False when the store cannot be written.
bool UpdateRegistryStore(const std::function<bool(TRegistryStore&)>& change);
