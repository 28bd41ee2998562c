// The install journal's notes of registry changes on the system's registry
// (under Wine in CI), in a key of the test's own below
// HKEY_CURRENT_USER\Software: what they record, and undo putting every kind
// of value and a whole deleted key back as it was.

#include "os/win32/RegistryNotes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <map>

#include "base/ScriptError.h"
#include "os/Registry.h"
#include "support/RegistryUndoCases.h"

namespace {

// Every key and value below a key: "path" for a key, "path|name" for a
// value, with the value's kind and bytes.
using TRegistryDump = std::map<std::wstring, std::pair<DWORD, std::string>>;

// Fixture: each test works in its own key below HKEY_CURRENT_USER\Software, named with the process
// id and removed with all below it afterwards. registry is the object under test, opened on the
// system's registry with the current-user root selected. The helpers set, make and read keys
// through the Win32 API directly, so every check of the end state goes past the code under test.
class RegistryNotesWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    base = "Software\\AddonSetupNotesTest-" + std::to_string(::GetCurrentProcessId());
    // Widening char by char is enough here because base holds only ASCII: the fixed prefix and the
    // digits of the process id.
    wideBase = std::wstring(base.begin(), base.end());
    registry = OpenSystemRegistry();
    registry->SelectRoot(TRegistryRoot::CurrentUser);
  }
  // RegDeleteTreeW takes the key with every subkey and value; its result is ignored, so a test
  // that never made the key still tears down.
  void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, wideBase.c_str()); }

  // Sets a value as another program would (a key path below the test's key).
  void Set(const std::wstring& key, const std::wstring& name, DWORD type, const void* data, size_t size) {
    HKEY h;
    // RegCreateKeyExW opens the key or makes it together with any missing keys above it; an ASSERT
    // here leaves only this helper, not the test.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (wideBase + key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                                nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(::RegSetValueExW(h, name.c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)),
              ERROR_SUCCESS);
    ::RegCloseKey(h);
  }
  void SetText(const std::wstring& key, const std::wstring& name, DWORD type, const std::wstring& text) {
    Set(key, name, type, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }
  void MakeKey(const std::wstring& key) {
    HKEY h;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (wideBase + key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                                nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(h);
  }
  bool KeyExists(const std::wstring& key) {
    HKEY h;
    // Any failure to open for reading counts as absent, not only a missing key.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, (wideBase + key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    ::RegCloseKey(h);
    return true;
  }

  // Everything below the test's key, read through the system alone.
  TRegistryDump Dump() {
    TRegistryDump dump;
    // The test's key itself shows as "", so a value in \Hra is keyed "\Hra|Path" and a subkey
    // "\Hra\Mods".
    DumpKey(HKEY_CURRENT_USER, wideBase, L"", dump);
    return dump;
  }
  // Recursive walk: each key gets an entry with an empty pair, so an empty key such as Bare still
  // counts when two dumps are compared; each value entry holds its kind and raw bytes.
  static void DumpKey(HKEY parent, const std::wstring& path, const std::wstring& shown, TRegistryDump& dump) {
    HKEY key;
    if (::RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    dump[shown] = {};
    wchar_t name[16384];
    for (DWORD i = 0;; ++i) {
      // Both lengths must be reset on every pass because RegEnumValueW overwrites them; a null
      // data pointer asks only for the size.
      DWORD length = 16384, type = 0, size = 0;
      if (::RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
      // The bytes are read by name in a second call into a buffer of the size the enumeration
      // reported.
      std::string data(size, '\0');
      ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
      dump[shown + L"|" + name] = {type, data};
    }
    for (DWORD i = 0;; ++i) {
      DWORD length = 256;
      if (::RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      // The subkey is opened by its bare name relative to the open key, while shown carries the
      // whole path for the dump's keys.
      DumpKey(key, name, shown + L"\\" + name, dump);
    }
    ::RegCloseKey(key);
  }

  // Writes as REGWRITE does: the note first, then the value.
  TRegistryNote Write(const std::string& key, const std::string& name, const std::string& value) {
    // OpenKey makes any missing keys before the note is taken, and the value changes only after
    // it, so the note holds the old value and what existed before.
    EXPECT_TRUE(registry->OpenKey(base + key));
    TRegistryNote note = registry->NoteValueWrite(base + key, name, value);
    registry->WriteString(name, value);
    registry->CloseKey();
    return note;
  }
  TRegistryUndo Undo(const std::string& kind, const TRegistryNote& note, bool force = false) {
    // kind names the command whose note this is ("regwrite" or "regdelete"); force makes the undo
    // go ahead where it would otherwise report kConflict.
    return registry->UndoNoted(kind, note, force);
  }

  std::string base;
  std::wstring wideBase;
  std::unique_ptr<TRegistry> registry;
};

TEST_F(RegistryNotesWin32Test, AWriteNoteHoldsTheOldValueKindAndBytesAsOnEveryPlatform) {
  DWORD number = 42;
  Set(L"\\Hra", L"\u010C\u00EDslo", REG_DWORD, &number, sizeof number);
  SetText(L"\\Hra", L"Cesta", REG_SZ, L"C:\\Hry\\\u010Ce\u0161tina");

  // Kind "4" is REG_DWORD and "1" is REG_SZ; 42 is 0x2a, so the number's four bytes little-endian
  // are 2a 00 00 00.
  const struct {
    std::string name;
    std::string type, old;
  } cases[] = {
      {"\xC8\xEDslo", "4", "2a000000"},                            // "Číslo": a number, its four bytes
      {"Cesta", "1", "433a5c4872795c" "c865" "9a74696e61" "00"},  // Czech text as Windows-1250 with its NUL
  };
  for (const auto& c : cases) {
    TRegistryNote note = Write("\\Hra", c.name, "nov\xE9");
    EXPECT_EQ(note, (TRegistryNote{{"root", "HKEY_CURRENT_USER"},
                                   {"key", base + "\\Hra"},
                                   {"name", c.name},
                                   {"new", "nov\xE9"},
                                   {"keys", "3"},
                                   {"had", "yes"},
                                   {"type", c.type},
                                   {"old", c.old}}))
        << c.name;
  }
  // A value and keys that were not there yet.
  TRegistryNote fresh = Write("\\Hra\\Nov\xE1\\Hlub\x9A\xED", "v", "1");
  // keys is 3 here as well: only Software, the test's key and Hra existed before, while Nová and
  // Hlubší are made by this write. With no old value, had is "no" and no type or old field
  // follows.
  EXPECT_EQ(fresh, (TRegistryNote{{"root", "HKEY_CURRENT_USER"},
                                  {"key", base + "\\Hra\\Nov\xE1\\Hlub\x9A\xED"},
                                  {"name", "v"},
                                  {"new", "1"},
                                  {"keys", "3"},
                                  {"had", "no"}}));
}

TEST_F(RegistryNotesWin32Test, UndoOfWritesPutsBackEveryKindAndRemovesTheKeysTheyMade) {
  DWORD number = 42;
  const unsigned char bytes[] = {0, 1, 0xFE, 0xFF};
  const wchar_t multi[] = L"prvn\u00ED\0druh\u00FD\0";
  unsigned long long big = 0x0102030405060708ULL;
  Set(L"\\Hra", L"Number", REG_DWORD, &number, sizeof number);
  Set(L"\\Hra", L"Bytes", REG_BINARY, bytes, sizeof bytes);
  Set(L"\\Hra", L"Multi", REG_MULTI_SZ, multi, sizeof multi);
  Set(L"\\Hra", L"Big", REG_QWORD, &big, sizeof big);
  // Six bytes with no NUL: the undo has to restore the bytes themselves, not a text.
  Set(L"\\Hra", L"Unterminated", REG_SZ, L"abc", 3 * sizeof(wchar_t));
  Set(L"\\Hra", L"Empty", REG_NONE, nullptr, 0);
  SetText(L"\\Hra", L"Expand", REG_EXPAND_SZ, L"%TEMP%\\\u0161");
  SetText(L"\\Hra", L"", REG_SZ, L"v\u00FDchoz\u00ED");
  const TRegistryDump before = Dump();

  std::vector<TRegistryNote> notes;
  for (const char* name : {"Number", "Bytes", "Multi", "Big", "Unterminated", "Empty", "Expand", ""})
    notes.push_back(Write("\\Hra", name, "x"));
  notes.push_back(Write("\\Hra\\New\\Deeper", "v", "1"));
  notes.push_back(Write("\\Hra", "Added", "y"));
  // Without this check the final comparison could pass even if no write had happened.
  ASSERT_NE(Dump(), before);

  for (auto note = notes.rbegin(); note != notes.rend(); ++note)
    EXPECT_EQ(Undo("regwrite", *note), TRegistryUndo::kUndone) << (*note)[2].second;
  // Equal dumps prove every kind and byte is back and that New and Deeper, made by the write, are
  // gone.
  EXPECT_EQ(Dump(), before);
  // Undone again (an undo run a second time): nothing left to do.
  for (const TRegistryNote& note : notes) EXPECT_EQ(Undo("regwrite", note), TRegistryUndo::kNotChanged);
  EXPECT_EQ(Dump(), before);
}

TEST_F(RegistryNotesWin32Test, AValueChangedSinceTheWriteIsLeftUnlessForced) {
  SetText(L"\\Hra", L"Path", REG_SZ, L"old");
  TRegistryNote replaced = Write("\\Hra", "Path", "new");
  TRegistryNote added = Write("\\Hra\\Mods", "Mine", "1");
  SetText(L"\\Hra", L"Path", REG_SZ, L"another add-on's");
  DWORD number = 7;
  Set(L"\\Hra\\Mods", L"Mine", REG_DWORD, &number, sizeof number);

  EXPECT_EQ(Undo("regwrite", added), TRegistryUndo::kConflict);
  EXPECT_EQ(Undo("regwrite", replaced), TRegistryUndo::kConflict);
  const TRegistryDump changed = Dump();
  // 16 characters plus NUL times 2 bytes give 34, the raw bytes of the wide literal as the dump
  // holds them.
  EXPECT_EQ(changed.at(L"\\Hra|Path").second, std::string(reinterpret_cast<const char*>(L"another add-on's"), 34));
  EXPECT_EQ(changed.at(L"\\Hra\\Mods|Mine").first, static_cast<DWORD>(REG_DWORD));

  EXPECT_EQ(Undo("regwrite", added, true), TRegistryUndo::kUndone);
  EXPECT_EQ(Undo("regwrite", replaced, true), TRegistryUndo::kUndone);
  EXPECT_FALSE(KeyExists(L"\\Hra\\Mods"));
  EXPECT_EQ(Dump().at(L"\\Hra|Path").second, std::string(reinterpret_cast<const char*>(L"old"), 8));
}

TEST_F(RegistryNotesWin32Test, AWriteThatNeverHappenedIsNotChangedAndItsEmptyKeysGo) {
  // Hra exists beforehand, so only A and B are made by the OpenKey below.
  MakeKey(L"\\Hra");
  // The run stopped after the note (and the key's creation) but before the write.
  ASSERT_TRUE(registry->OpenKey(base + "\\Hra\\A\\B"));
  TRegistryNote note = registry->NoteValueWrite(base + "\\Hra\\A\\B", "v", "1");
  registry->CloseKey();
  ASSERT_TRUE(KeyExists(L"\\Hra\\A\\B"));
  // The value is still absent, as the note recorded, so there is nothing to put back; yet the
  // empty A and B go while Hra stays.
  EXPECT_EQ(Undo("regwrite", note), TRegistryUndo::kNotChanged);
  EXPECT_FALSE(KeyExists(L"\\Hra\\A"));
  EXPECT_TRUE(KeyExists(L"\\Hra"));
}

TEST_F(RegistryNotesWin32Test, ADeletedKeyComesBackWholeWithEveryKindOfValue) {
  DWORD number = 42;
  const unsigned char bytes[] = {0, 1, 0xFE, 0xFF};
  const wchar_t multi[] = L"prvn\u00ED\0druh\u00FD\0";
  // Staré holds a default value, an expandable text, a number, nested subkeys, an empty binary and
  // an empty key Bare; Kept lies beside it and must survive the delete and the restore.
  SetText(L"\\Hra\\Star\u00E9", L"", REG_SZ, L"v\u00FDchoz\u00ED");
  SetText(L"\\Hra\\Star\u00E9", L"Cesta", REG_EXPAND_SZ, L"%TEMP%\\\u010Ce\u0161tina");
  Set(L"\\Hra\\Star\u00E9", L"Number", REG_DWORD, &number, sizeof number);
  Set(L"\\Hra\\Star\u00E9\\Sub", L"Bytes", REG_BINARY, bytes, sizeof bytes);
  Set(L"\\Hra\\Star\u00E9\\Sub", L"Multi", REG_MULTI_SZ, multi, sizeof multi);
  Set(L"\\Hra\\Star\u00E9\\Sub\\Deep", L"Empty", REG_BINARY, nullptr, 0);
  MakeKey(L"\\Hra\\Star\u00E9\\Bare");
  SetText(L"\\Hra", L"Kept", REG_SZ, L"kept");
  const TRegistryDump before = Dump();

  TRegistryNote note;
  ASSERT_TRUE(registry->NoteKeyDelete(base + "\\HRA\\star\xE9", note));  // any letter case
  // Four fields: root, key, index and data.
  ASSERT_EQ(note.size(), 4u);
  EXPECT_EQ(note[0], (std::pair<std::string, std::string>{"root", "HKEY_CURRENT_USER"}));
  EXPECT_EQ(note[1].second, base + "\\HRA\\star\xE9");
  EXPECT_EQ(note[2].first, "index");
  // The key as the registry spells it, in the REGEDIT4 form, texts in Windows-1250.
  const std::string& data = note[3].second;
  // rfind at 0 checks the data starts with this header; the section names the key only by its own
  // name under the root, not by its full path.
  EXPECT_EQ(data.rfind("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Star\xE9]\r\n", 0), 0u) << data;
  // A number is written as eight hex digits: 42 is 0000002a.
  EXPECT_NE(data.find("\"Number\"=dword:0000002a\r\n"), std::string::npos) << data;
  EXPECT_NE(data.find("@=\"v\xFD" "choz\xED\"\r\n"), std::string::npos) << data;
  EXPECT_NE(data.find("[HKEY_CURRENT_USER\\Star\xE9\\Bare]\r\n"), std::string::npos) << data;
  // A missing key gives false, with nothing to note.
  EXPECT_FALSE(registry->NoteKeyDelete(base + "\\Hra\\Missing", note));

  ASSERT_TRUE(registry->DeleteKey(base + "\\Hra\\Star\xE9"));
  ASSERT_FALSE(KeyExists(L"\\Hra\\Star\u00E9"));
  // Equal dumps mean the empty Bare key and the empty binary in Deep come back as well.
  EXPECT_EQ(Undo("regdelete", note), TRegistryUndo::kUndone);
  EXPECT_EQ(Dump(), before);
  // Run again, the key is already as noted, so the result is kNotChanged.
  EXPECT_EQ(Undo("regdelete", note), TRegistryUndo::kNotChanged);
  EXPECT_EQ(Dump(), before);
}

TEST_F(RegistryNotesWin32Test, AKeyMadeAgainSinceIsLeftUnlessForcedAndAHalfRestoredOneIsCompleted) {
  DWORD number = 1;
  Set(L"\\Old", L"Mod", REG_DWORD, &number, sizeof number);
  SetText(L"\\Old\\Sub", L"Name", REG_SZ, L"n\u00E1zev");
  const TRegistryDump before = Dump();
  TRegistryNote note;
  ASSERT_TRUE(registry->NoteKeyDelete(base + "\\Old", note));
  ASSERT_TRUE(registry->DeleteKey(base + "\\Old"));

  // Another add-on made the key again with a value of its own.
  SetText(L"\\Old", L"Theirs", REG_SZ, L"x");
  EXPECT_EQ(Undo("regdelete", note), TRegistryUndo::kConflict);
  EXPECT_TRUE(Dump().count(L"\\Old|Theirs"));
  // Forced, the result equals the dump from before, so the other add-on's value is gone as well.
  EXPECT_EQ(Undo("regdelete", note, true), TRegistryUndo::kUndone);
  EXPECT_EQ(Dump(), before);

  // An undo stopped half way left part of the key: the next one completes it.
  ASSERT_TRUE(registry->DeleteKey(base + "\\Old"));
  // Mod alone, with its noted value, stands for an undo that stopped half way; the next undo
  // counts it as part of the noted key and completes the rest instead of reporting kConflict.
  Set(L"\\Old", L"Mod", REG_DWORD, &number, sizeof number);
  EXPECT_EQ(Undo("regdelete", note), TRegistryUndo::kUndone);
  EXPECT_EQ(Dump(), before);
}

TEST_F(RegistryNotesWin32Test, WhatWindows1250CannotHoldIsRefusedAndLeftAsItIs) {
  SetText(L"\\Hra", L"Jap", REG_SZ, L"\u3042");
  SetText(L"\\Hra\\Key", L"\u3042", REG_SZ, L"name");
  Set(L"\\Hra\\Odd", L"Half", REG_SZ, "abc", 3);  // not whole UTF-16 units
  MakeKey(L"\\Hra\\Sub\\\u3042");
  const TRegistryDump before = Dump();

  ASSERT_TRUE(registry->OpenKey(base + "\\Hra"));
  // The old value could not be kept in the note, so the note is refused before anything is
  // written.
  EXPECT_THROW(registry->NoteValueWrite(base + "\\Hra", "Jap", "x"), ScriptError);
  TRegistryNote note;
  // Each of the first three keys holds one of the odd entries below it, and Hra holds all of them,
  // so every note is refused.
  for (const char* key : {"\\Hra\\Key", "\\Hra\\Odd", "\\Hra\\Sub", "\\Hra"}) {
    try {
      registry->NoteKeyDelete(base + key, note);
      ADD_FAILURE() << key << " noted";
    } catch (const ScriptError& e) {
      EXPECT_NE(e.Message().find("cannot keep the key"), std::string::npos) << e.Message();
    }
  }
  // Refused notes leave the registry exactly as it was.
  EXPECT_EQ(Dump(), before);
  // A value of another kind beside them is noted as usual.
  EXPECT_NO_THROW(registry->NoteValueWrite(base + "\\Hra", "Other", "x"));
}

TEST_F(RegistryNotesWin32Test, ADamagedNoteIsAScriptError) {
  TRegistryNote note = Write("\\Hra", "v", "1");
  // Each required field is removed in turn from a copy of a good note.
  for (const char* field : {"root", "keys", "had"}) {
    TRegistryNote broken = note;
    std::erase_if(broken, [&](const auto& f) { return f.first == field; });
    EXPECT_THROW(Undo("regwrite", broken), ScriptError) << field;
  }
  // A delete note whose data is not REGEDIT4 text.
  EXPECT_THROW(Undo("regdelete", {{"root", "HKEY_CURRENT_USER"}, {"key", base}, {"index", "0"}, {"data", "junk"}}),
               ScriptError);
  // An unknown kind is refused as well.
  EXPECT_THROW(Undo("regother", note), ScriptError);
}

}  // namespace

namespace {

// The shared table of registry undo cases on the system's registry.
TEST_F(RegistryNotesWin32Test, TheSharedUndoCasesOnTheSystemsRegistry) {
  // RunAll gets a function that opens the system's registry and the test's key to work in.
  registry_cases::RunAll([] { return OpenSystemRegistry(); }, base);
}

}  // namespace
