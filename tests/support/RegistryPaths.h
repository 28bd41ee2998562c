#pragma once
// How a registry command's path is cut into root, key path and value name:
// one table for the command tests on the in-memory registry and those on the
// real store.

#include "os/Registry.h"

struct TRegistryPathCase {
  const char* path;
  TRegistryRoot root;
  const char* key;
  const char* value;
};

inline const TRegistryPathCase kRegistryPathCases[] = {
    {"HKEY_LOCAL_MACHINE\\Software\\Game\\Path", TRegistryRoot::LocalMachine, "Software\\Game", "Path"},
    {"HKEY_CURRENT_USER\\Software\\Game\\", TRegistryRoot::CurrentUser, "Software\\Game", ""},
    {"HKEY_CURRENT_USER\\Game", TRegistryRoot::CurrentUser, "Game", ""},
    {"HKEY_CURRENT_USER/Software/Game", TRegistryRoot::CurrentUser, "Software", "Game"},
    {"HKEY_CURRENT_USER/Software/Game/Path", TRegistryRoot::CurrentUser, "Software/Game", "Path"},
    {"HKEY_CURRENT_USER\\\\Software\\Game\\Path", TRegistryRoot::CurrentUser, "Software\\Game", "Path"},
    {"HKEY_USERS\\Key\\Value with blanks  ", TRegistryRoot::Users, "Key", "Value with blanks  "},
    {"HKEY_USERS\\Key with blanks \\v", TRegistryRoot::Users, "Key with blanks ", "v"},
    {"HKEY_CURRENT_USER", TRegistryRoot::CurrentUser, "", ""},
    {"HKEY_CURRENT_USER\\\\Name", TRegistryRoot::CurrentUser, "", "Name"},
    {"  HKEY_CLASSES_ROOT\\.txt\\", TRegistryRoot::ClassesRoot, ".txt", ""},
    {"HKEY_CURRENT_CONFIG\\a/b\\c", TRegistryRoot::CurrentConfig, "a/b", "c"},
    {"HKEY_DYN_DATA\\a\\b/c", TRegistryRoot::DynData, "a\\b", "c"},
};
