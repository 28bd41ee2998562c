/*
 * Maps each TRegistryRoot to the predefined Windows root handle for it.
 */
#include "os/win32/RegistryKey.h"

namespace win32 {

HKEY RootKey(TRegistryRoot root) {
  switch (root) {
    case TRegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case TRegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case TRegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case TRegistryRoot::Users: return HKEY_USERS;
    case TRegistryRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
    case TRegistryRoot::DynData: return HKEY_DYN_DATA;
  }
  // A value matching no case falls back to the current user's root.
  return HKEY_CURRENT_USER;
}

}  // namespace win32
