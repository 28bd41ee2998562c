/*
 * Keeps a registry as a tree of keys and converts it to and from REGEDIT4 text. Parse hands the
 * lines to TStoreReader, which creates each header's key through CreateKey and stores the values
 * that follow into it. Serialize walks each root depth first with WriteSubtree, writing each value
 * in a form that reads back exactly. Each TRegistryKey keeps values and subkeys in vectors, in the
 * order first added, beside hashed maps from upper-cased name to position that every removal or
 * insertion rewrites.
 */
#include "os/RegistryStore.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "base/ScriptError.h"
#include "base/StringList.h"
#include "base/Text.h"

namespace {

const char kHeader[] = "REGEDIT4";
const char kLineEnd[] = "\r\n";
// Hex data is wrapped before this column, as the registry editor wraps it.
constexpr size_t kHexLineWidth = 77;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeftBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  // Letter case is ignored by ASCII's rules, so "DWORD:2a" and "Hex:01" are read too.
  return s.size() >= prefix.size() && text::UpperAscii(s.substr(0, prefix.size())) == text::UpperAscii(prefix);
}

// Parses 1 to maxDigits hex digits, the whole text.
bool ParseHex(std::string_view digits, size_t maxDigits, uint32_t& value) {
  // An empty text or more than maxDigits digits is refused, so 8 digits always fit in 32 bits;
  // "2a" gives 42.
  if (digits.empty() || digits.size() > maxDigits) return false;
  value = 0;
  for (char c : digits) {
    int d = text::HexDigit(c);
    if (d < 0) return false;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return true;
}

bool FindRoot(std::string_view name, TRegistryRoot& root) {
  for (int i = 0; i < kRegistryRootCount; ++i)
    if (text::SameTextCp1250(name, kRegistryRootNames[i])) {
      root = static_cast<TRegistryRoot>(i);
      return true;
    }
  return false;
}

// Reads the text form line by line into a store.
class TStoreReader {
 public:
  // NUL bytes stay in their lines, so that they can be refused.
  TStoreReader(std::string_view text, TRegistryStore& store)
      : lines_(SplitLineViews(text, {.nulEndsText = false})), store_(store) {}

  void Read() {
    bool headerSeen = false;
    // index_ is a member, so ReadHexBytes can move it past continuation lines and Fail can report
    // the line being read.
    for (index_ = 0; index_ < lines_.size(); ++index_) {
      std::string_view line = lines_[index_];
      if (line.find('\0') != std::string_view::npos) Fail("NUL byte in the text");
      std::string_view content = TrimLeftBlanks(line);
      // Blank lines, and lines of only blanks, are skipped everywhere, so an empty or blank text
      // needs no header and reads as an empty store.
      if (TrimBlanks(content).empty()) continue;
      if (!headerSeen) {
        // Compared exactly after trimming: any other first line, including one in different letter
        // case, is refused.
        if (TrimBlanks(content) != kHeader) Fail("the first line must be REGEDIT4");
        headerSeen = true;
      } else if (content[0] == ';') {
        continue;  // a comment
      } else if (content[0] == '[') {
        ReadKeyHeader(content);
      } else if (content[0] == '@' || content[0] == '"') {
        ReadValue(content);
      } else {
        Fail("expected a [key] or a value");
      }
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ScriptError(text::Format("line %zu: ", index_ + 1) + what);
  }

  void ReadKeyHeader(std::string_view line) {
    // The last ] closes the path, so a key name may itself contain ]; only blanks may follow it.
    size_t close = line.rfind(']');
    if (close == std::string_view::npos || !TrimBlanks(line.substr(close + 1)).empty())
      Fail("a key line must end with ]");
    std::string_view path = line.substr(1, close - 1);
    if (!path.empty() && path[0] == '-') Fail("key deletions cannot be stored");
    size_t cut = path.find('\\');
    std::string_view rootName = path.substr(0, cut);
    TRegistryRoot root;
    if (!FindRoot(rootName, root)) Fail("unknown root " + std::string(rootName));
    std::string_view keyPath = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    std::vector<std::string> names;
    if (!SplitKeyPath(keyPath, names)) Fail("empty key name");
    // Checked here so the refusal names the depth; CreateKey would only return nullptr and leave
    // key_ without a key.
    if (names.size() > kMaxKeyDepth) Fail(text::Format("a key deeper than %zu levels", kMaxKeyDepth));
    key_ = store_.CreateKey(root, keyPath);
  }

  // The text of a quoted string whose opening quote is at the front of rest;
  // rest is left after the closing quote. Only \\ and \" are escapes.
  std::string ReadQuoted(std::string_view& rest) const {
    std::string out;
    // Index 0 is the opening quote. Example: the text "a\\b"=x gives a\b and leaves =x in rest.
    size_t i = 1;
    for (;;) {
      if (i >= rest.size()) Fail("missing closing quote");
      char c = rest[i];
      if (c == '"') break;
      if (c == '\\') {
        if (i + 1 >= rest.size() || (rest[i + 1] != '\\' && rest[i + 1] != '"'))
          Fail("a backslash inside quotes must be written \\\\");
        c = rest[++i];
      }
      out += c;
      ++i;
    }
    rest.remove_prefix(i + 1);
    return out;
  }

  void ReadValue(std::string_view line) {
    if (!key_) Fail("a value before the first [key]");
    TRegistryValue value;
    std::string_view rest = line;
    if (rest[0] == '@') {
      rest.remove_prefix(1);
    } else {
      value.name = ReadQuoted(rest);
    }
    rest = TrimLeftBlanks(rest);
    if (rest.empty() || rest[0] != '=') Fail("expected = after the value name");
    rest = TrimBlanks(rest.substr(1));
    if (!rest.empty() && rest[0] == '"') {
      value.type = kRegString;
      // The stored string carries its terminating NUL, as the registry holds it; the quoted text
      // itself cannot contain a NUL.
      value.data = ReadQuoted(rest) + '\0';
      if (!TrimBlanks(rest).empty()) Fail("text after the closing quote");
    } else if (StartsWithNoCase(rest, "dword:")) {
      uint32_t number;
      if (!ParseHex(rest.substr(6), 8, number)) Fail("dword: needs 1 to 8 hex digits");
      value.type = kRegDword;
      // Little-endian, as the registry stores a dword: dword:2a gives the bytes 2a 00 00 00.
      for (int b = 0; b < 4; ++b) value.data += static_cast<char>((number >> (8 * b)) & 0xFF);
    } else if (StartsWithNoCase(rest, "hex:")) {
      value.type = kRegBinary;
      value.data = ReadHexBytes(rest.substr(4));
    } else if (StartsWithNoCase(rest, "hex(")) {
      size_t close = rest.find("):");
      // The kind number is parsed straight into value.type, so hex(2): reads back as kind 2 and
      // hex(7): as kind 7.
      if (close == std::string_view::npos || !ParseHex(rest.substr(4, close - 4), 8, value.type))
        Fail("hex(N): needs a hex kind number");
      value.data = ReadHexBytes(rest.substr(close + 2));
    } else if (rest == "-") {
      Fail("value deletions cannot be stored");
    } else {
      Fail("unknown kind of value data");
    }
    // A name seen earlier under this key, in any letter case, has its data replaced and keeps its
    // first spelling.
    key_->SetValue(value);
  }

  // Comma-separated hex bytes; a line ending in "\" continues on the next line.
  std::string ReadHexBytes(std::string_view first) {
    std::string joined(TrimBlanks(first));
    while (!joined.empty() && joined.back() == '\\') {
      joined.pop_back();
      // index_ moves past each continuation line, so Read does not take it as a line of its own
      // and an error names the line where it happened.
      if (++index_ >= lines_.size()) Fail("hex data continues past the end");
      if (lines_[index_].find('\0') != std::string_view::npos) Fail("NUL byte in the text");
      joined += TrimBlanks(lines_[index_]);
    }
    std::string bytes;
    std::string_view rest = joined;
    while (!rest.empty()) {
      size_t comma = rest.find(',');
      std::string_view item = TrimBlanks(rest.substr(0, comma));
      uint32_t byte;
      if (!ParseHex(item, 2, byte)) Fail("bad hex byte '" + std::string(item) + "'");
      bytes += static_cast<char>(byte);
      // A single trailing comma ends the list, but an empty item between commas fails as ''.
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
      if (TrimBlanks(rest).empty()) break;  // a comma at the end
    }
    return bytes;
  }

  // Views into the text given to the constructor, which must outlive the reader; Parse keeps it
  // alive for the whole read.
  std::vector<std::string_view> lines_;
  size_t index_ = 0;
  TRegistryStore& store_;
  // The key of the last header, owned by store_; nullptr until the first header, and ReadValue
  // refuses values while it is.
  TRegistryKey* key_ = nullptr;
};

// ---- writing

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A string value the quoted form holds exactly: one NUL at the end and no
// NUL or line break before it.
bool IsPlainString(const TRegistryValue& v) {
  if (v.type != kRegString || v.data.empty() || v.data.back() != '\0') return false;
  // The first NUL, CR or LF must be the final NUL: "one\r\ntwo\0" finds CR at 3, not 8, so it is
  // written as hex(1): instead.
  return v.data.find_first_of(std::string_view("\0\r\n", 3)) == v.data.size() - 1;
}

void WriteHexData(std::string& out, std::string line, const std::string& data) {
  for (size_t i = 0; i < data.size(); ++i) {
    std::string item = text::Format("%02x", static_cast<unsigned char>(data[i]));
    if (i + 1 < data.size()) item += ',';
    // Break after a comma, keeping at least one byte on each line.
    if (line.size() + item.size() + 1 > kHexLineWidth && line.back() == ',') {
      out += line + "\\" + kLineEnd;
      line = "  ";
    }
    line += item;
  }
  out += line + kLineEnd;
}

void WriteValue(std::string& out, const TRegistryValue& v) {
  std::string line = v.name.empty() ? "@=" : Quoted(v.name) + "=";
  if (IsPlainString(v)) {
    out += line + Quoted(std::string_view(v.data).substr(0, v.data.size() - 1)) + kLineEnd;
  } else if (v.type == kRegDword && v.data.size() == 4) {
    uint32_t number = 0;
    // Bytes are read back little-endian: 2a 00 00 80 gives dword:8000002a. A dword of any other
    // length falls through to hex(4):.
    for (int b = 3; b >= 0; --b) number = number << 8 | static_cast<unsigned char>(v.data[static_cast<size_t>(b)]);
    out += line + text::Format("dword:%08x", number) + kLineEnd;
  } else {
    // Everything else, including a string with a NUL or line break inside or no NUL at the end, is
    // written as hex bytes: hex: for binary, otherwise hex(N): with the kind in hex.
    WriteHexData(out, line + (v.type == kRegBinary ? std::string("hex:") : text::Format("hex(%x):", v.type)), v.data);
  }
}

void WriteKeyHeader(std::string& out, const TRegistryKey& key, const std::string& path) {
  out += "[" + path + "]" + kLineEnd;
  for (const TRegistryValue& v : key.Values()) WriteValue(out, v);
  out += kLineEnd;
}

// Writes the keys below a root depth first, with an explicit stack. A key
// with no values of its own gets no header when it has subkeys: their
// headers imply it, as they do for the registry editor, so a deep chain of
// keys costs one header rather than one per level.
void WriteSubtree(std::string& out, const TRegistryKey& root, std::string path) {
  struct Frame {
    const TRegistryKey* key;
    size_t next;        // the subkey to write next
    size_t pathLength;  // the key's own path in path
  };
  // Each frame keeps the length of its key's path, so path is cut back to the parent before a
  // sibling's name is added, with no path copied per level.
  std::vector<Frame> stack{{&root, 0, path.size()}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.key->Subkeys().size()) {
      stack.pop_back();
      continue;
    }
    const TRegistryKey& sub = *top.key->Subkeys()[top.next++];
    path.resize(top.pathLength);
    path += '\\';
    path += sub.Name();
    if (!sub.Values().empty() || sub.Subkeys().empty()) WriteKeyHeader(out, sub, path);
    stack.push_back({&sub, 0, path.size()});
  }
}

// The form used as index key, so names differing only in letter case by Windows-1250's rules share
// one entry.
std::string UpperKey(std::string_view name) { return text::UpperCp1250(name); }

}  // namespace

// ---- keys

TRegistryKey::~TRegistryKey() {
  // Subkeys are unhooked one level at a time, so that destroying a key never
  // recurses into its subkeys, however deep the tree.
  std::vector<std::unique_ptr<TRegistryKey>> pending = std::move(subkeys_);
  while (!pending.empty()) {
    std::unique_ptr<TRegistryKey> key = std::move(pending.back());
    pending.pop_back();
    for (std::unique_ptr<TRegistryKey>& sub : key->subkeys_) pending.push_back(std::move(sub));
    // The moved-out pointers are null; clearing them means this key's own destructor finds nothing
    // to unhook.
    key->subkeys_.clear();
  }
}

TRegistryKey* TRegistryKey::FindSubkey(std::string_view subkeyName) {
  auto found = subkeyIndex_.find(UpperKey(subkeyName));
  return found == subkeyIndex_.end() ? nullptr : subkeys_[found->second].get();
}

const TRegistryKey* TRegistryKey::FindSubkey(std::string_view subkeyName) const {
  return const_cast<TRegistryKey*>(this)->FindSubkey(subkeyName);
}

TRegistryKey& TRegistryKey::FindOrAddSubkey(std::string_view subkeyName) {
  // try_emplace records the current size as the new entry's position before the push, so map and
  // vector stay in step; an existing name is returned in its first spelling.
  auto [slot, added] = subkeyIndex_.try_emplace(UpperKey(subkeyName), subkeys_.size());
  if (added) subkeys_.push_back(std::make_unique<TRegistryKey>(std::string(subkeyName)));
  return *subkeys_[slot->second];
}

bool TRegistryKey::RemoveSubkey(std::string_view subkeyName) {
  auto found = subkeyIndex_.find(UpperKey(subkeyName));
  if (found == subkeyIndex_.end()) return false;
  size_t position = found->second;
  subkeyIndex_.erase(found);
  subkeys_.erase(subkeys_.begin() + static_cast<std::ptrdiff_t>(position));
  // Erasing shifts every later subkey down one place, so their index entries are rewritten:
  // removing B from A, B, C moves C from 2 to 1.
  for (size_t i = position; i < subkeys_.size(); ++i) subkeyIndex_[UpperKey(subkeys_[i]->Name())] = i;
  return true;
}

std::unique_ptr<TRegistryKey> TRegistryKey::TakeSubkey(std::string_view subkeyName) {
  auto found = subkeyIndex_.find(UpperKey(subkeyName));
  if (found == subkeyIndex_.end()) return nullptr;
  size_t position = found->second;
  subkeyIndex_.erase(found);
  std::unique_ptr<TRegistryKey> taken = std::move(subkeys_[position]);
  subkeys_.erase(subkeys_.begin() + static_cast<std::ptrdiff_t>(position));
  for (size_t i = position; i < subkeys_.size(); ++i) subkeyIndex_[UpperKey(subkeys_[i]->Name())] = i;
  return taken;
}

bool TRegistryKey::InsertSubkey(size_t position, std::unique_ptr<TRegistryKey> subkey) {
  // subkey must not be null, since its name is read first. Letter case is ignored, so c is refused
  // beside C.
  if (subkeyIndex_.count(UpperKey(subkey->Name()))) return false;
  position = std::min(position, subkeys_.size());
  subkeys_.insert(subkeys_.begin() + static_cast<std::ptrdiff_t>(position), std::move(subkey));
  for (size_t i = position; i < subkeys_.size(); ++i) subkeyIndex_[UpperKey(subkeys_[i]->Name())] = i;
  return true;
}

ptrdiff_t TRegistryKey::PositionOf(std::string_view subkeyName) const {
  auto found = subkeyIndex_.find(UpperKey(subkeyName));
  return found == subkeyIndex_.end() ? -1 : static_cast<ptrdiff_t>(found->second);
}

bool TRegistryKey::RemoveValue(std::string_view valueName) {
  auto found = valueIndex_.find(UpperKey(valueName));
  if (found == valueIndex_.end()) return false;
  size_t position = found->second;
  valueIndex_.erase(found);
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(position));
  for (size_t i = position; i < values_.size(); ++i) valueIndex_[UpperKey(values_[i].name)] = i;
  return true;
}

const TRegistryValue* TRegistryKey::FindValue(std::string_view valueName) const {
  auto found = valueIndex_.find(UpperKey(valueName));
  return found == valueIndex_.end() ? nullptr : &values_[found->second];
}

void TRegistryKey::SetValue(const TRegistryValue& value) {
  auto [slot, added] = valueIndex_.try_emplace(UpperKey(value.name), values_.size());
  if (added) {
    values_.push_back(value);
    return;
  }
  TRegistryValue& existing = values_[slot->second];
  existing.type = value.type;
  existing.data = value.data;
}

bool IsStorableName(std::string_view name) { return name.find_first_of("\r\n") == std::string_view::npos; }

bool SplitKeyPath(std::string_view keyPath, std::vector<std::string>& names) {
  names.clear();
  if (!keyPath.empty() && keyPath.back() == '\\') keyPath.remove_suffix(1);
  if (keyPath.empty()) return true;
  size_t start = 0;
  for (;;) {
    size_t cut = keyPath.find('\\', start);
    std::string_view name = keyPath.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    // Blanks and / are kept as part of a name; only an empty name or CR/LF fails. On failure,
    // names keeps what was split before it.
    if (name.empty() || !IsStorableName(name)) return false;
    names.emplace_back(name);
    if (cut == std::string_view::npos) return true;
    start = cut + 1;
  }
}

// ---- the store

TRegistryStore TRegistryStore::Parse(std::string_view text) {
  TRegistryStore store;
  TStoreReader(text, store).Read();
  return store;
}

std::string TRegistryStore::Serialize() const {
  std::string out = std::string(kHeader) + kLineEnd + kLineEnd;
  for (int i = 0; i < kRegistryRootCount; ++i) {
    // A root gets a header only when it has values; a valueless root with no subkeys writes
    // nothing, so an empty store is just the header line and a blank line.
    if (!roots_[i].Values().empty()) WriteKeyHeader(out, roots_[i], kRegistryRootNames[i]);
    WriteSubtree(out, roots_[i], kRegistryRootNames[i]);
  }
  return out;
}

std::string SerializeKeyAlone(TRegistryRoot root, const TRegistryKey& key) {
  std::string out = std::string(kHeader) + kLineEnd + kLineEnd;
  // The key goes directly below the root under its own name, whatever its path was: Software\Game
  // of HKEY_LOCAL_MACHINE is written as HKEY_LOCAL_MACHINE\Game.
  std::string path = std::string(kRegistryRootNames[static_cast<int>(root)]) + "\\" + key.Name();
  if (!key.Values().empty() || key.Subkeys().empty()) WriteKeyHeader(out, key, path);
  WriteSubtree(out, key, path);
  return out;
}

const TRegistryKey* TRegistryStore::FindKey(TRegistryRoot root, std::string_view keyPath) const {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names)) return nullptr;
  const TRegistryKey* key = &Root(root);
  for (const std::string& name : names)
    if (!(key = key->FindSubkey(name))) return nullptr;
  return key;
}

TRegistryKey* TRegistryStore::CreateKey(TRegistryRoot root, std::string_view keyPath) {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names) || names.size() > kMaxKeyDepth) return nullptr;
  TRegistryKey* key = &Root(root);
  for (const std::string& name : names) key = &key->FindOrAddSubkey(name);
  return key;
}

bool TRegistryStore::DeleteKey(TRegistryRoot root, std::string_view keyPath) {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names) || names.empty()) return false;
  TRegistryKey* parent = &Root(root);
  for (size_t i = 0; i + 1 < names.size(); ++i)
    if (!(parent = parent->FindSubkey(names[i]))) return false;
  return parent->RemoveSubkey(names.back());
}
