#pragma once
// The registry as the registry commands see it: six separate roots, keys
// named by paths with "\" between names (letter case ignored), and string
// values under them. One TRegistry serves one command: it opens at most one
// key at a time and closes it when destroyed. Commands get one from
// TSystemServices (os/SystemServices.h).

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A registry change as the install journal records it: named texts.
using TRegistryNote = std::vector<std::pair<std::string, std::string>>;

// What undoing a noted change did.
enum class TRegistryUndo {
  kUndone,      // put back as it was
  kNotChanged,  // the change had not happened (the run stopped before it)
  kConflict,    // changed since; left as it is
  kKeyLeft,     // the value put back, but a key the write created kept: something else lives in it
  kFailed,      // the registry could not be written
};

enum class TRegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig, DynData };

constexpr int kRegistryRootCount = 6;

// Keys nest at most this many levels below a root, as in the Windows registry.
constexpr int kMaxRegistryKeyDepth = 512;

// The predefined roots' names, in the order of TRegistryRoot.
extern const char* const kRegistryRootNames[kRegistryRootCount];

class TRegistry {
 public:
  TRegistry() = default;
  virtual ~TRegistry() = default;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Selects a root and closes any open key.
  virtual void SelectRoot(TRegistryRoot root) = 0;

  // Opens an existing key for reading; an empty path opens the root itself.
  // False when the key does not exist or its path is not a valid key path.
  virtual bool OpenKeyReadOnly(const std::string& keyPath) = 0;
  // Opens a key for writing; keys missing along the path are created by the
  // first write. False when the path cannot name a key.
  virtual bool OpenKey(const std::string& keyPath) = 0;

  // The open key's value as text, cut at its first NUL. A missing or empty
  // value reads as "". Raises "Invalid data type for '%s'" for a value that
  // is not a string.
  virtual std::string ReadString(const std::string& valueName) = 0;
  // Stores a string value under the open key, replacing a value of any kind.
  // Raises "Failed to set data for '%s'" when the write is refused.
  virtual void WriteString(const std::string& valueName, const std::string& value) = 0;

  // Deletes a key below the root with all its subkeys and values. False when
  // nothing was deleted; the root itself is never deleted.
  virtual bool DeleteKey(const std::string& keyPath) = 0;

  virtual void CloseKey() = 0;

  // ---- for the install journal, which notes what a change replaces before
  // it is made and puts it back on undo. Raise a ScriptError where the
  // registry cannot do this (the journal then refuses the change).
  // What WriteString of the value under the key (of the selected root) replaces.
  virtual TRegistryNote NoteValueWrite(const std::string& keyPath, const std::string& valueName,
                                       const std::string& newValue);
  // What DeleteKey of the key would remove; false when there is no such key.
  virtual bool NoteKeyDelete(const std::string& keyPath, TRegistryNote& note);
  // Puts back what a note of that kind ("regwrite" or "regdelete") describes;
  // forced, a change made again since is undone too.
  virtual TRegistryUndo UndoNoted(const std::string& kind, const TRegistryNote& note, bool force);
};

// The system's registry, on HKEY_CURRENT_USER with no key open.
std::unique_ptr<TRegistry> OpenSystemRegistry();
