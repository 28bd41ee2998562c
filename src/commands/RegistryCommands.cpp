// REGSET, REGWRITE and REGDELETEKEY: string values of the registry. Each
// command names its place by one path: a root name, then the key path, then
// (for values) the value name after the last "\" or "/".

#include "engine/CommandParser.h"
#include "engine/ScriptError.h"
#include "engine/StringParams.h"
#include "engine/Text.h"
#include "platform/Registry.h"
#include "window/MainForm.h"

namespace {

// "Neznamý kořen registru: " in Windows-1250.
const char kUnknownRoot[] = "Neznam\xFD ko\xF8" "en registru: ";
// The default that tells a missing variable from one with a value.
const char kEmptyMarker[] = "Empty";

// Root names compare exactly: letter case counts and short forms are unknown.
TRegistryRoot RootByName(const std::string& name) {
  for (int i = 0; i < kRegistryRootCount; ++i)
    if (name == kRegistryRootNames[i]) return static_cast<TRegistryRoot>(i);
  throw ScriptError(kUnknownRoot + name);
}

// The key path goes to the registry as written, less one leading "\".
std::string KeyPathOf(std::string text) {
  if (!text.empty() && text[0] == '\\') text.erase(0, 1);
  return text;
}

struct TValuePlace {
  std::string keyPath;
  std::string valueName;  // "" is the key's default value
};

// The value name follows the last "\" or "/"; with neither, all is key path.
TValuePlace SplitValuePath(const std::string& remainder) {
  size_t cut = remainder.find_last_of("\\/");
  if (cut == std::string::npos) return {KeyPathOf(remainder), ""};
  return {KeyPathOf(remainder.substr(0, cut)), remainder.substr(cut + 1)};
}

// A registry miss creates a missing variable empty, and empties one that holds
// exactly the marker word; any other value stays.
void ApplyEmptyRule(const std::string& name) {
  TStringParams& params = GlobalParams();
  if (params.GetParam(name, kEmptyMarker) == kEmptyMarker) params.SetParam(name, "");
}

}  // namespace

void TCommandParser::CmdRegSet(const std::string& Rest) {
  std::string rest = Rest;
  std::string name = text::UpperAscii(Expand(NextWord(rest)));
  std::string path = Expand(rest);
  std::string rootName = ExtractWord(path, "\\/");
  TRegistry registry;
  registry.SelectRoot(RootByName(rootName));
  TValuePlace place = SplitValuePath(path);
  std::string value;
  bool opened = registry.OpenKeyReadOnly(place.keyPath);
  if (opened) value = registry.ReadString(place.valueName);
  if (value.empty()) {
    Form().Observer().FailureIgnored("REGSET: " + (opened ? "no value " + place.valueName + " in key " : "no key ") +
                                     place.keyPath + ", " + name + " is emptied unless it holds text");
    ApplyEmptyRule(name);
  }
  else
    GlobalParams().SetParam(name, value);
}

void TCommandParser::CmdRegWrite(const std::string& Rest) {
  std::string rest = Rest;
  std::string value = Expand(NextWord(rest));
  std::string path = Expand(rest);
  std::string rootName = ExtractWord(path, "\\/");
  TRegistry registry;
  registry.SelectRoot(RootByName(rootName));
  TValuePlace place = SplitValuePath(path);
  // A key that can be neither opened nor created gets nothing, silently.
  if (registry.OpenKey(place.keyPath))
    registry.WriteString(place.valueName, value);
  else
    Form().Observer().FailureIgnored("REGWRITE: key " + place.keyPath + " can be neither opened nor created, nothing written");
}

void TCommandParser::CmdRegDeleteKey(const std::string& Rest) {
  std::string path = Expand(Rest);
  std::string rootName = ExtractWord(path, "\\/");
  TRegistry registry;
  registry.SelectRoot(RootByName(rootName));
  std::string keyPath = KeyPathOf(path);
  // Only keys below the root are deleted; an empty key path does nothing.
  // Whether the deletion happened is not looked at.
  if (keyPath.empty())
    Form().Observer().FailureIgnored("REGDELETEKEY: no key below the root " + rootName + ", nothing deleted");
  else if (!registry.DeleteKey(keyPath))
    Form().Observer().FailureIgnored("REGDELETEKEY: key " + keyPath + " could not be deleted");
}
