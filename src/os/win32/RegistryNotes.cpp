/*
 * Records what the system registry held before a value write or key delete, and puts it back on
 * undo. ValueWriteNote and KeyDeleteNote read the old value or whole key tree through ReadValue
 * and ReadTree and pass it to the shared regnotes field builders. UndoNote gives
 * regnotes::UndoNote a TSystemKeys, whose methods each open their key afresh from the root by
 * path. Every name and text must pass ExactNarrow; anything unreadable or inexact makes the note
 * throw before the change happens.
 */
#include "os/win32/RegistryNotes.h"

#include <cstring>
#include <vector>

#include "base/ScriptError.h"
#include "os/RegistryNoteFields.h"
#include "os/RegistryStore.h"
#include "os/RegistryUndo.h"
#include "os/win32/RegistryKey.h"
#include "os/win32/WideText.h"

namespace win32reg {

namespace {

using win32::TRegKey;

// The longest names the registry allows, with their NUL.
constexpr DWORD kMaxKeyName = 256;
constexpr DWORD kMaxValueName = 16384;

bool IsText(uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Windows-1250 for a name or text; false when the code page cannot hold it exactly.
bool ExactNarrow(std::wstring_view wide, std::string& out) {
  // Converting back and comparing catches any character the code page could not hold, so a noted
  // name or text restores to the same UTF-16.
  out = win32::Narrow(wide);
  return win32::Widen(out) == wide;
}

std::wstring PathOf(const std::vector<std::string>& names, size_t count) {
  // Joins the first count names with backslashes: names {"Software","A","B"} with count 2 give
  // Software\A; count 0 gives an empty path, the root itself.
  std::string path;
  for (size_t i = 0; i < count; ++i) path += (i ? "\\" : "") + names[i];
  return win32::Widen(path);
}

std::vector<std::string> NamesOf(const std::string& keyPath) {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names)) throw ScriptError("bad key path " + keyPath);
  return names;
}

enum class TRead { kMissing, kRead, kNotNotable };

// A value as a note holds it.
TRead ReadValue(HKEY key, const std::wstring& name, TRegistryValue& value) {
  DWORD type = 0, size = 0;
  // With no buffer the query only reports type and size; a missing value fails here and skips the
  // loop.
  LSTATUS status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  std::string bytes;
  // A value written meanwhile may have grown; ask again until it fits.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    bytes.resize(size);
    // On ERROR_MORE_DATA the call has set size to what is needed now, so the next pass resizes to
    // it.
    status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    if (status == ERROR_SUCCESS) break;
  }
  if (status == ERROR_FILE_NOT_FOUND) return TRead::kMissing;
  if (status != ERROR_SUCCESS) return TRead::kNotNotable;
  bytes.resize(size);
  value.type = type;
  if (!ExactNarrow(name, value.name) || !IsStorableName(value.name)) return TRead::kNotNotable;
  if (!IsText(type)) {
    value.data = std::move(bytes);
    return TRead::kRead;
  }
  // Text must be whole UTF-16 units; an odd byte count cannot be converted.
  if (bytes.size() % sizeof(wchar_t)) return TRead::kNotNotable;
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), bytes.data(), bytes.size());
  // Every stored unit is kept, terminating NULs included; since the round trip is exact, Widen of
  // this text later gives back the same units and size.
  return ExactNarrow(text, value.data) ? TRead::kRead : TRead::kNotNotable;
}

bool WriteValue(HKEY key, const TRegistryValue& value) {
  // Texts go back as the UTF-16 of the noted text with no NUL added, as the noted text already
  // holds any the registry stored; other kinds are written as their raw bytes.
  std::wstring text = IsText(value.type) ? win32::Widen(value.data) : std::wstring();
  const BYTE* data = IsText(value.type) ? reinterpret_cast<const BYTE*>(text.data())
                                        : reinterpret_cast<const BYTE*>(value.data.data());
  size_t size = IsText(value.type) ? text.size() * sizeof(wchar_t) : value.data.size();
  return ::RegSetValueExW(key, win32::Widen(value.name).c_str(), 0, value.type, data, static_cast<DWORD>(size)) ==
         ERROR_SUCCESS;
}

// The key's values and subkeys, all the way down, into the tree.
TRead ReadTree(HKEY key, TRegistryKey& into) {
  std::vector<wchar_t> name(kMaxValueName);
  for (DWORD i = 0;; ++i) {
    DWORD length = kMaxValueName;
    // Any enumeration error stops the whole read, so a tree is never noted with part of its
    // contents left out.
    LSTATUS status = ::RegEnumValueW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) return TRead::kNotNotable;
    TRegistryValue value;
    TRead read = ReadValue(key, std::wstring(name.data(), length), value);
    if (read == TRead::kNotNotable) return read;
    // A value removed between enumeration and reading is simply not noted.
    if (read == TRead::kRead) into.SetValue(value);
  }
  for (DWORD i = 0;; ++i) {
    DWORD length = kMaxKeyName;
    LSTATUS status = ::RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    std::wstring wide(name.data(), status == ERROR_SUCCESS ? length : 0);
    std::string narrow;
    TRegKey sub;
    if (status != ERROR_SUCCESS || !ExactNarrow(wide, narrow) || !IsStorableName(narrow) ||
        !sub.Open(key, wide, KEY_READ))
      return TRead::kNotNotable;
    // The subkey's contents go into the tree's child of the same name, depth first.
    if (ReadTree(sub.get(), into.FindOrAddSubkey(narrow)) != TRead::kRead) return TRead::kNotNotable;
  }
  return TRead::kRead;
}

// Makes the key below the parent hold everything the tree holds.
bool WriteTree(HKEY parent, const TRegistryKey& tree) {
  TRegKey key;
  // Create opens the key where it exists and makes it where it does not, so values and subkeys are
  // added to whatever is already there.
  if (!key.Create(parent, win32::Widen(tree.Name()))) return false;
  for (const TRegistryValue& value : tree.Values())
    if (!WriteValue(key.get(), value)) return false;
  for (const auto& sub : tree.Subkeys())
    if (!WriteTree(key.get(), *sub)) return false;
  return true;
}

bool IsEmpty(HKEY key) {
  DWORD subkeys = 0, values = 0;
  // A failed query counts as not empty, so such a key is never removed.
  return ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS &&
         subkeys == 0 && values == 0;
}

// The system's registry for the shared undo rule (os/RegistryUndo.h).
class TSystemKeys final : public regnotes::TNotedKeys {
 public:
  TNotedKeys::TRead ReadValue(TRegistryRoot root, const regnotes::TKeyNames& key, const std::string& name,
                              TRegistryValue& value) override {
    TRegKey open;
    // A key that cannot be opened is reported as a missing value.
    if (!open.Open(win32::RootKey(root), PathOf(key, key.size()), KEY_READ)) return TNotedKeys::TRead::kMissing;
    switch (win32reg::ReadValue(open.get(), win32::Widen(name), value)) {
      case win32reg::TRead::kMissing: return TNotedKeys::TRead::kMissing;
      case win32reg::TRead::kRead: return TNotedKeys::TRead::kRead;
      case win32reg::TRead::kNotNotable: break;
    }
    return TNotedKeys::TRead::kUnreadable;
  }
  bool WriteValue(TRegistryRoot root, const regnotes::TKeyNames& key, const TRegistryValue& value) override {
    TRegKey open;
    return open.Create(win32::RootKey(root), PathOf(key, key.size())) && win32reg::WriteValue(open.get(), value);
  }
  bool DeleteValue(TRegistryRoot root, const regnotes::TKeyNames& key, const std::string& name) override {
    TRegKey open;
    // A key that cannot be opened, like a value already gone, counts as nothing left to delete.
    if (!open.Open(win32::RootKey(root), PathOf(key, key.size()), KEY_READ | KEY_WRITE)) return true;
    LSTATUS status = ::RegDeleteValueW(open.get(), win32::Widen(name).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }
  TNotedKeys::TRead RemoveEmptyKey(TRegistryRoot root, const regnotes::TKeyNames& key) override {
    // An empty name list is the root, which is never removed.
    if (key.empty()) return TNotedKeys::TRead::kUnreadable;
    std::wstring path = PathOf(key, key.size());
    TRegKey open;
    if (!open.Open(win32::RootKey(root), path, KEY_READ)) return TNotedKeys::TRead::kMissing;
    // Only a key with no values and no subkeys is deleted; anything else is reported unreadable.
    if (!IsEmpty(open.get())) return TNotedKeys::TRead::kUnreadable;
    open.Close();
    return ::RegDeleteKeyW(win32::RootKey(root), path.c_str()) == ERROR_SUCCESS ? TNotedKeys::TRead::kRead
                                                                                  : TNotedKeys::TRead::kUnreadable;
  }
  TNotedKeys::TRead ReadKey(TRegistryRoot root, const regnotes::TKeyNames& key, TRegistryKey& into) override {
    TRegKey open;
    if (key.empty() || !open.Open(win32::RootKey(root), PathOf(key, key.size()), KEY_READ))
      return TNotedKeys::TRead::kMissing;
    return ReadTree(open.get(), into) == win32reg::TRead::kRead ? TNotedKeys::TRead::kRead : TNotedKeys::TRead::kUnreadable;
  }
  bool DeleteKeyTree(TRegistryRoot root, const regnotes::TKeyNames& key) override {
    return !key.empty() && ::RegDeleteTreeW(win32::RootKey(root), PathOf(key, key.size()).c_str()) == ERROR_SUCCESS;
  }
  // The registry keeps no order of keys: the position does not matter.
  bool AddKey(TRegistryRoot root, const regnotes::TKeyNames& key, size_t, const TRegistryKey& saved) override {
    TRegKey parent;
    // The parent path is every name but the last; the saved tree's own name makes the last key
    // below it.
    return !key.empty() && parent.Create(win32::RootKey(root), PathOf(key, key.size() - 1)) &&
           WriteTree(parent.get(), saved);
  }
};

[[noreturn]] void NotNotable(const std::string& what) {
  throw ScriptError("The install journal cannot keep " + what +
                    " to put it back (it cannot be read, or a name or text in it has characters Windows-1250 lacks);"
                    " it was left unchanged");
}

}  // namespace

size_t ExistingKeys(TRegistryRoot root, const std::string& keyPath) {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names)) return 0;
  HKEY rootKey = win32::RootKey(root);
  TRegKey key;
  // When the full path opens, every key exists; otherwise prefixes are tried from the top. For
  // Software\A\B with only Software and A present, prefixes 1 and 2 open and 3 does not, giving 2.
  if (key.Open(rootKey, PathOf(names, names.size()), KEY_READ)) return names.size();
  size_t existing = 0;
  while (existing < names.size() && key.Open(rootKey, PathOf(names, existing + 1), KEY_READ)) ++existing;
  return existing;
}

TRegistryNote ValueWriteNote(TRegistryRoot root, const std::string& keyPath, const std::string& valueName,
                             const std::string& newValue, size_t existingKeys) {
  std::vector<std::string> names = NamesOf(keyPath);
  TRegKey key;
  TRegistryValue old;
  TRead read = TRead::kMissing;
  // A key that does not open leaves the old value missing, so the note gets no old value.
  if (key.Open(win32::RootKey(root), PathOf(names, names.size()), KEY_READ))
    read = ReadValue(key.get(), win32::Widen(valueName), old);
  // Throws before the write happens, so the value is left unchanged.
  if (read == TRead::kNotNotable) NotNotable("the value '" + valueName + "'");
  return regnotes::ValueWriteFields(root, keyPath, valueName, newValue, existingKeys,
                                    read == TRead::kRead ? &old : nullptr);
}

bool KeyDeleteNote(TRegistryRoot root, const std::string& keyPath, TRegistryNote& note) {
  std::vector<std::string> names;
  // An empty path would be the root, which is never noted for deletion.
  if (!SplitKeyPath(keyPath, names) || names.empty()) return false;
  TRegKey parent;
  if (!parent.Open(win32::RootKey(root), PathOf(names, names.size() - 1), KEY_READ)) return false;
  // The key's place among its parent's subkeys, and its name as the registry spells it.
  std::wstring wanted = win32::Widen(names.back());
  std::vector<wchar_t> name(kMaxKeyName);
  // Walks the parent's subkeys in enumeration order; the index of the match is the position stored
  // in the note.
  for (DWORD index = 0;; ++index) {
    DWORD length = kMaxKeyName;
    LSTATUS status = ::RegEnumKeyExW(parent.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return false;
    if (status != ERROR_SUCCESS) NotNotable("the key " + keyPath);
    // The last argument asks for a case-insensitive comparison, as the registry matches key names.
    if (::CompareStringOrdinal(name.data(), static_cast<int>(length), wanted.data(), static_cast<int>(wanted.size()),
                               TRUE) != CSTR_EQUAL)
      continue;
    // The registry's own spelling, which may differ in case from the path given, is what the note
    // records.
    std::wstring spelled(name.data(), length);
    std::string narrow;
    TRegKey key;
    if (!ExactNarrow(spelled, narrow) || !key.Open(parent.get(), spelled, KEY_READ)) NotNotable("the key " + keyPath);
    TRegistryKey tree(narrow);
    if (ReadTree(key.get(), tree) != TRead::kRead) NotNotable("the key " + keyPath);
    note = regnotes::KeyDeleteFields(root, keyPath, index, tree);
    return true;
  }
}

TRegistryUndo UndoNote(const std::string& kind, const TRegistryNote& note, bool force) {
  TSystemKeys keys;
  return regnotes::UndoNote(keys, kind, note, force);
}

}  // namespace win32reg
