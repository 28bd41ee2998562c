#include "os/win32/RegistryNotes.h"

#include <cstring>
#include <vector>

#include "base/ScriptError.h"
#include "os/RegistryNoteFields.h"
#include "os/RegistryStore.h"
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
  out = win32::Narrow(wide);
  return win32::Widen(out) == wide;
}

std::wstring PathOf(const std::vector<std::string>& names, size_t count) {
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
  LSTATUS status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  std::string bytes;
  // A value written meanwhile may have grown; ask again until it fits.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    bytes.resize(size);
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
  if (bytes.size() % sizeof(wchar_t)) return TRead::kNotNotable;
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), bytes.data(), bytes.size());
  return ExactNarrow(text, value.data) ? TRead::kRead : TRead::kNotNotable;
}

bool WriteValue(HKEY key, const TRegistryValue& value) {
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
    LSTATUS status = ::RegEnumValueW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) return TRead::kNotNotable;
    TRegistryValue value;
    TRead read = ReadValue(key, std::wstring(name.data(), length), value);
    if (read == TRead::kNotNotable) return read;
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
    if (ReadTree(sub.get(), into.FindOrAddSubkey(narrow)) != TRead::kRead) return TRead::kNotNotable;
  }
  return TRead::kRead;
}

// Makes the key below the parent hold everything the tree holds.
bool WriteTree(HKEY parent, const TRegistryKey& tree) {
  TRegKey key;
  if (!key.Create(parent, win32::Widen(tree.Name()))) return false;
  for (const TRegistryValue& value : tree.Values())
    if (!WriteValue(key.get(), value)) return false;
  for (const auto& sub : tree.Subkeys())
    if (!WriteTree(key.get(), *sub)) return false;
  return true;
}

// True when everything the key holds is in the other, the same.
bool Within(const TRegistryKey& key, const TRegistryKey& other) {
  for (const TRegistryValue& value : key.Values()) {
    const TRegistryValue* there = other.FindValue(value.name);
    if (!there || there->type != value.type || there->data != value.data) return false;
  }
  for (const auto& sub : key.Subkeys()) {
    const TRegistryKey* there = other.FindSubkey(sub->Name());
    if (!there || !Within(*sub, *there)) return false;
  }
  return true;
}

bool IsEmpty(HKEY key) {
  DWORD subkeys = 0, values = 0;
  return ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS &&
         subkeys == 0 && values == 0;
}

// Removes the keys a write created, deepest first, while they are empty.
void PruneCreatedKeys(HKEY root, const std::vector<std::string>& names, size_t keysBefore) {
  for (size_t count = names.size(); count > keysBefore; --count) {
    std::wstring path = PathOf(names, count);
    TRegKey key;
    if (!key.Open(root, path, KEY_READ)) continue;  // gone already
    if (!IsEmpty(key.get())) return;
    key.Close();
    if (::RegDeleteKeyW(root, path.c_str()) != ERROR_SUCCESS) return;
  }
}

TRegistryUndo UndoValueWrite(const TRegistryNote& note, bool force) {
  HKEY root = win32::RootKey(regnotes::RootOf(note));
  std::vector<std::string> names = regnotes::KeyNamesOf(note);
  const std::string& name = regnotes::Get(note, "name");
  bool had = regnotes::Get(note, "had") == "yes";
  TRegistryValue old = had ? regnotes::OldValueOf(note) : TRegistryValue{};
  size_t keysBefore = regnotes::GetNumber(note, "keys");
  std::string written = regnotes::Get(note, "new") + '\0';

  std::wstring path = PathOf(names, names.size());
  TRegKey key;
  key.Open(root, path, KEY_READ | KEY_WRITE);
  TRegistryValue now;
  TRead read = key ? ReadValue(key.get(), win32::Widen(name), now) : TRead::kMissing;
  bool isWritten = read == TRead::kRead && now.type == REG_SZ && now.data == written;
  bool asBefore = had ? read == TRead::kRead && now.type == old.type && now.data == old.data : read == TRead::kMissing;
  if (!isWritten && asBefore) {
    key.Close();
    PruneCreatedKeys(root, names, keysBefore);
    return TRegistryUndo::kNotChanged;
  }
  if (!isWritten && !force) return TRegistryUndo::kConflict;
  if (had) {
    if (!key && !key.Create(root, path)) return TRegistryUndo::kFailed;
    return WriteValue(key.get(), old) ? TRegistryUndo::kUndone : TRegistryUndo::kFailed;
  }
  if (key) {
    LSTATUS status = ::RegDeleteValueW(key.get(), win32::Widen(name).c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return TRegistryUndo::kFailed;
    key.Close();
    PruneCreatedKeys(root, names, keysBefore);
  }
  return TRegistryUndo::kUndone;
}

TRegistryUndo UndoKeyDelete(const TRegistryNote& note, bool force) {
  HKEY root = win32::RootKey(regnotes::RootOf(note));
  std::vector<std::string> names = regnotes::KeyNamesOf(note);
  if (names.empty()) throw ScriptError("bad key path");
  std::unique_ptr<TRegistryKey> saved = regnotes::SavedKeyOf(note);
  std::wstring path = PathOf(names, names.size());

  TRegKey present;
  if (present.Open(root, path, KEY_READ)) {
    TRegistryKey now(saved->Name());
    bool ours = ReadTree(present.get(), now) == TRead::kRead && Within(now, *saved);
    present.Close();
    if (ours && Within(*saved, now)) return TRegistryUndo::kNotChanged;
    if (!ours) {
      if (!force) return TRegistryUndo::kConflict;
      if (::RegDeleteTreeW(root, path.c_str()) != ERROR_SUCCESS) return TRegistryUndo::kFailed;
    }
  }
  TRegKey parent;
  if (!parent.Create(root, PathOf(names, names.size() - 1))) return TRegistryUndo::kFailed;
  return WriteTree(parent.get(), *saved) ? TRegistryUndo::kUndone : TRegistryUndo::kFailed;
}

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
  if (key.Open(win32::RootKey(root), PathOf(names, names.size()), KEY_READ))
    read = ReadValue(key.get(), win32::Widen(valueName), old);
  if (read == TRead::kNotNotable) NotNotable("the value '" + valueName + "'");
  return regnotes::ValueWriteFields(root, keyPath, valueName, newValue, existingKeys,
                                    read == TRead::kRead ? &old : nullptr);
}

bool KeyDeleteNote(TRegistryRoot root, const std::string& keyPath, TRegistryNote& note) {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names) || names.empty()) return false;
  TRegKey parent;
  if (!parent.Open(win32::RootKey(root), PathOf(names, names.size() - 1), KEY_READ)) return false;
  // The key's place among its parent's subkeys, and its name as the registry spells it.
  std::wstring wanted = win32::Widen(names.back());
  std::vector<wchar_t> name(kMaxKeyName);
  for (DWORD index = 0;; ++index) {
    DWORD length = kMaxKeyName;
    LSTATUS status = ::RegEnumKeyExW(parent.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return false;
    if (status != ERROR_SUCCESS) NotNotable("the key " + keyPath);
    if (::CompareStringOrdinal(name.data(), static_cast<int>(length), wanted.data(), static_cast<int>(wanted.size()),
                               TRUE) != CSTR_EQUAL)
      continue;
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
  if (kind == "regwrite") return UndoValueWrite(note, force);
  if (kind == "regdelete") return UndoKeyDelete(note, force);
  throw ScriptError("unknown registry record kind " + kind);
}

}  // namespace win32reg
