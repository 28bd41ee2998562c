#pragma once
// The registry kept as one text in the REGEDIT4 form that Windows' registry
// editor reads and writes: a "REGEDIT4" line, then each key as a header line
// "[ROOT\Key\Subkey]" followed by its values ("name"="text", @ for the
// default value, dword:0000002a, hex:01,02 and hex(N):... for other kinds).
// Texts and names are kept as they are, as Windows-1250 bytes. This is the
// registry itself on systems that have none (os/posix/Registry.cpp decides
// where the text lives and how it is replaced safely), and on every system
// the form in which the install journal keeps a deleted key.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "os/Registry.h"

// Value kinds, numbered as the Windows registry numbers them.
enum TRegistryValueType : uint32_t {
  kRegNone = 0,
  kRegString = 1,
  kRegExpandString = 2,
  kRegBinary = 3,
  kRegDword = 4,
};

struct TRegistryValue {
  std::string name;  // "" is the key's default value
  uint32_t type = kRegString;
  std::string data;  // the bytes as the registry holds them; a string ends with a NUL
};

// Registries refuse keys nested deeper than this below a root; the store does
// too, so that no key tree, store file or script line can make one deeper.
constexpr size_t kMaxKeyDepth = kMaxRegistryKeyDepth;

// One key: its values and subkeys, each found by name without regard to letter
// case (by Windows-1250's rules) through a hashed index. Subkeys live
// on the heap, so a key stays where it is while its siblings come and go; a
// tree of any depth is taken apart without recursion.
class TRegistryKey {
 public:
  explicit TRegistryKey(std::string name = std::string()) : name_(std::move(name)) {}
  ~TRegistryKey();
  TRegistryKey(TRegistryKey&&) noexcept = default;
  TRegistryKey& operator=(TRegistryKey&&) noexcept = default;
  TRegistryKey(const TRegistryKey&) = delete;
  TRegistryKey& operator=(const TRegistryKey&) = delete;

  const std::string& Name() const { return name_; }
  const std::vector<TRegistryValue>& Values() const { return values_; }  // in the order first written
  const std::vector<std::unique_ptr<TRegistryKey>>& Subkeys() const { return subkeys_; }  // in the order first created

  // Names compare without regard to letter case, by Windows-1250's rules.
  TRegistryKey* FindSubkey(std::string_view subkeyName);
  const TRegistryKey* FindSubkey(std::string_view subkeyName) const;
  // The subkey of that name, created (last in order) when missing.
  TRegistryKey& FindOrAddSubkey(std::string_view subkeyName);
  // Removes the subkey with everything under it; false when there was none.
  bool RemoveSubkey(std::string_view subkeyName);
  // Takes the subkey out with everything under it; nullptr when there was none.
  std::unique_ptr<TRegistryKey> TakeSubkey(std::string_view subkeyName);
  // Puts a key among the subkeys at the position (or last); false when a
  // subkey of its name is there already.
  bool InsertSubkey(size_t position, std::unique_ptr<TRegistryKey> subkey);
  // The subkey's position among the subkeys; -1 when there is none.
  ptrdiff_t PositionOf(std::string_view subkeyName) const;

  const TRegistryValue* FindValue(std::string_view valueName) const;
  // Adds the value, or replaces the data and kind of the one with its name
  // (the first spelling of the name stays).
  void SetValue(const TRegistryValue& value);
  // Removes the value; false when there was none.
  bool RemoveValue(std::string_view valueName);

 private:
  std::string name_;
  std::vector<TRegistryValue> values_;
  std::unordered_map<std::string, size_t> valueIndex_;  // upper-case name -> position in values_
  std::vector<std::unique_ptr<TRegistryKey>> subkeys_;
  std::unordered_map<std::string, size_t> subkeyIndex_;  // upper-case name -> position in subkeys_
};

// Cuts a key path into key names at "\". False when the path cannot name a
// key: an empty name (a single "\" at the very end is allowed), or a line
// break in a name, which the text form cannot hold. "" gives no names.
bool SplitKeyPath(std::string_view keyPath, std::vector<std::string>& names);

// False for names the text form cannot hold (line breaks).
bool IsStorableName(std::string_view name);

// The key with everything under it in the store's text form, as the whole
// text of a store that holds only it, directly below the root.
std::string SerializeKeyAlone(TRegistryRoot root, const TRegistryKey& key);

class TRegistryStore {
 public:
  // Reads the text form. An empty text is an empty registry. Raises a
  // ScriptError "line %d: %s" for anything it cannot read exactly.
  static TRegistryStore Parse(std::string_view text);
  // The text form, CR LF line ends; Parse(Serialize()) gives the same store.
  std::string Serialize() const;

  TRegistryKey& Root(TRegistryRoot root) { return roots_[static_cast<int>(root)]; }
  const TRegistryKey& Root(TRegistryRoot root) const { return roots_[static_cast<int>(root)]; }

  // An empty path names the root. nullptr when the key is missing or the path invalid.
  const TRegistryKey* FindKey(TRegistryRoot root, std::string_view keyPath) const;
  // Finds the key, creating every missing key along the path; nullptr when
  // the path is invalid or names a key deeper than kMaxKeyDepth.
  TRegistryKey* CreateKey(TRegistryRoot root, std::string_view keyPath);
  // Removes a key below the root with everything under it; false when there was none.
  bool DeleteKey(TRegistryRoot root, std::string_view keyPath);

 private:
  TRegistryKey roots_[kRegistryRootCount];
};
