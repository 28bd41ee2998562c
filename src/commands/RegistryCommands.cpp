// REGSET, REGWRITE and REGDELETEKEY: string values of the registry. Each
// command names its place by one path: a root name, then the key path, then
// (for values) the value name after the last "\" or "/".

#include <algorithm>
#include <memory>
#include <string_view>

#include "base/ScriptError.h"
#include "base/Text.h"
#include "commands/ScriptCommands.h"
#include "journal/InstallJournal.h"
#include "engine/StringParams.h"
#include "os/Registry.h"
#include "os/SystemServices.h"
#include "ui/MainForm.h"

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

// The number of key names in a key path; one "\" at the very end adds none.
int KeyDepth(std::string_view keyPath) {
  if (!keyPath.empty() && keyPath.back() == '\\') keyPath.remove_suffix(1);
  if (keyPath.empty()) return 0;
  return static_cast<int>(std::count(keyPath.begin(), keyPath.end(), '\\')) + 1;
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

void TScriptCommands::CmdRegSet(const std::string& Rest) {
  std::string rest = Rest;
  std::string name = text::UpperAscii(Expand(NextWord(rest)));
  std::string path = Expand(rest);
  std::string rootName = ExtractWord(path, "\\/");
  std::unique_ptr<TRegistry> registry = Services().OpenRegistry();
  registry->SelectRoot(RootByName(rootName));
  TValuePlace place = SplitValuePath(path);
  std::string value;
  bool opened = registry->OpenKeyReadOnly(place.keyPath);
  if (opened) value = registry->ReadString(place.valueName);
  if (value.empty()) {
    Form().Observer().FailureIgnored("REGSET: " + (opened ? "no value " + place.valueName + " in key " : "no key ") +
                                     place.keyPath + ", " + name + " is emptied unless it holds text");
    ApplyEmptyRule(name);
  }
  else
    GlobalParams().SetParam(name, value);
}

void TScriptCommands::CmdRegWrite(const std::string& Rest) {
  std::string rest = Rest;
  std::string value = Expand(NextWord(rest));
  std::string path = Expand(rest);
  std::string rootName = ExtractWord(path, "\\/");
  std::unique_ptr<TRegistry> registry = Services().OpenRegistry();
  registry->SelectRoot(RootByName(rootName));
  TValuePlace place = SplitValuePath(path);
  // The registry refuses keys nested deeper than its limit; say so rather than
  // fail without a reason.
  if (KeyDepth(place.keyPath) > kMaxRegistryKeyDepth)
    throw ScriptError("Failed to set data for '" + place.valueName +
                      text::Format("': the key path is more than %d keys deep", kMaxRegistryKeyDepth));
  // A key that can be neither opened nor created gets nothing, silently.
  if (registry->OpenKey(place.keyPath)) {
    if (TInstallJournal* journal = Journal())
      journal->BeforeRegistryWrite(*registry, place.keyPath, place.valueName, value);
    registry->WriteString(place.valueName, value);
  } else {
    Form().Observer().FailureIgnored("REGWRITE: key " + place.keyPath + " can be neither opened nor created, nothing written");
  }
}

void TScriptCommands::CmdRegDeleteKey(const std::string& Rest) {
  std::string path = Expand(Rest);
  std::string rootName = ExtractWord(path, "\\/");
  std::unique_ptr<TRegistry> registry = Services().OpenRegistry();
  registry->SelectRoot(RootByName(rootName));
  std::string keyPath = KeyPathOf(path);
  // Only keys below the root are deleted; an empty key path does nothing.
  // Whether the deletion happened is not looked at.
  if (keyPath.empty()) {
    Form().Observer().FailureIgnored("REGDELETEKEY: no key below the root " + rootName + ", nothing deleted");
    return;
  }
  if (TInstallJournal* journal = Journal()) journal->BeforeRegistryKeyDelete(*registry, keyPath);
  if (!registry->DeleteKey(keyPath))
    Form().Observer().FailureIgnored("REGDELETEKEY: key " + keyPath + " could not be deleted");
}
