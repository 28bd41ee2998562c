/*
 * Builds the install journal's registry notes as ordered name/text pairs and reads them back,
 * raising a ScriptError for any field that is missing or malformed. Value bytes travel as
 * lower-case hex through HexOf and BytesOfHex. A deleted key travels as the text of a store
 * holding only that key, which SavedKeyOf parses again and takes out.
 */
#include "os/RegistryNoteFields.h"

#include "base/ScriptError.h"
#include "base/Text.h"

namespace regnotes {

namespace {

std::string BytesOfHex(const std::string& hex) {
  // Two digits make one byte, so an odd length cannot be whole bytes; "1020" gives the bytes 16
  // and 32.
  if (hex.size() % 2) throw ScriptError("bad hex data");
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = text::HexDigit(hex[i]), low = text::HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) throw ScriptError("bad hex data");
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

}  // namespace

TRegistryNote ValueWriteFields(TRegistryRoot root, const std::string& keyPath, const std::string& valueName,
                               const std::string& newValue, size_t existingKeys, const TRegistryValue* old) {
  TRegistryNote note{{"root", kRegistryRootNames[static_cast<int>(root)]},
                     {"key", keyPath},
                     {"name", valueName},
                     {"new", newValue},
                     {"keys", std::to_string(existingKeys)},
                     {"had", old ? "yes" : "no"}};
  // Only a value that existed has a kind and bytes to put back; "had" tells a reader whether to
  // look for them.
  if (old) {
    note.emplace_back("type", std::to_string(old->type));
    note.emplace_back("old", HexOf(old->data));
  }
  return note;
}

TRegistryNote KeyDeleteFields(TRegistryRoot root, const std::string& keyPath, size_t index, const TRegistryKey& key) {
  return {{"root", kRegistryRootNames[static_cast<int>(root)]},
          {"key", keyPath},
          {"index", std::to_string(index)},
          {"data", SerializeKeyAlone(root, key)}};
}

const std::string& Get(const TRegistryNote& note, const std::string& name) {
  // The first field of that name wins.
  for (const auto& [field, value] : note)
    if (field == name) return value;
  throw ScriptError("missing field " + name);
}

size_t GetNumber(const TRegistryNote& note, const std::string& name) {
  const std::string& text = Get(note, name);
  // At most 18 decimal digits keeps the number below 10^18, so stoull never overflows, and only
  // digits, never a sign or blank, reach it.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    throw ScriptError("field " + name + " is not a number");
  return static_cast<size_t>(std::stoull(text));
}

TRegistryRoot RootOf(const TRegistryNote& note) {
  const std::string& name = Get(note, "root");
  for (int i = 0; i < kRegistryRootCount; ++i)
    if (name == kRegistryRootNames[i]) return static_cast<TRegistryRoot>(i);
  throw ScriptError("unknown registry root " + name);
}

std::vector<std::string> KeyNamesOf(const TRegistryNote& note) {
  std::vector<std::string> names;
  if (!SplitKeyPath(Get(note, "key"), names)) throw ScriptError("bad key path");
  return names;
}

TRegistryValue OldValueOf(const TRegistryNote& note) {
  size_t type = GetNumber(note, "type");
  // TRegistryValue holds the kind in 32 bits, so a larger number is refused rather than cut.
  if (type > 0xFFFFFFFFu) throw ScriptError("field type is not a value kind");
  return TRegistryValue{Get(note, "name"), static_cast<uint32_t>(type), BytesOfHex(Get(note, "old"))};
}

std::unique_ptr<TRegistryKey> SavedKeyOf(const TRegistryNote& note) {
  TRegistryRoot root = RootOf(note);
  TRegistryStore alone = TRegistryStore::Parse(Get(note, "data"));
  // The data must hold exactly one key below the note's root; it is taken out whole, keeping the
  // name it was saved with.
  if (alone.Root(root).Subkeys().size() != 1) throw ScriptError("bad key data");
  return alone.Root(root).TakeSubkey(alone.Root(root).Subkeys()[0]->Name());
}

std::string HexOf(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    out += digits[static_cast<unsigned char>(c) >> 4];
    out += digits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

}  // namespace regnotes
