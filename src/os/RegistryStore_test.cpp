// The REGEDIT4 text form of the registry store and its key tree.

#include "os/RegistryStore.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ScriptError.h"
#include "base/Text.h"

namespace {

// Throws rather than returning null, so a missing key or value fails the test at once with its
// name.
const TRegistryValue& ValueAt(const TRegistryStore& store, TRegistryRoot root, const std::string& key,
                              const std::string& name) {
  const TRegistryKey* k = store.FindKey(root, key);
  if (!k) throw std::runtime_error("no key " + key);
  const TRegistryValue* v = k->FindValue(name);
  if (!v) throw std::runtime_error("no value " + name);
  return *v;
}

// The store holds strings with their terminating NUL.
std::string Str(const std::string& text) { return text + '\0'; }

}  // namespace

// Each kind of value, and names with blanks, quotes, backslashes or letters beyond ASCII, must
// come back unchanged through Serialize and Parse, and a second Serialize must give the very same
// text.
TEST(RegistryStoreTest, EveryKindOfValueSurvivesWritingAndReading) {
  TRegistryStore store;
  TRegistryKey* game = store.CreateKey(TRegistryRoot::LocalMachine, "Software\\Game");
  ASSERT_NE(game, nullptr);
  game->SetValue({"Path", kRegString, Str("C:\\Hry\\\"Game\"")});
  game->SetValue({"", kRegString, Str("default")});
  game->SetValue({"@", kRegString, Str("a value named @")});
  game->SetValue({"\xC8" "e\x9Atina", kRegString, Str("\xE8" "e\x9Atina \xFA\xF8" "ad")});  // Čeština / čeština úřad
  // The bytes are little-endian, so the text must show dword:8000002a.
  game->SetValue({"Count", kRegDword, std::string("\x2a\x00\x00\x80", 4)});
  game->SetValue({"Blob", kRegBinary, std::string(100, '\xAB')});
  game->SetValue({"Expand", kRegExpandString, Str("%WINDIR%\\x")});
  // A line break, a missing final NUL and an empty string cannot be quoted, so these three must
  // come out as hex(1):.
  game->SetValue({"Lines", kRegString, Str("one\r\ntwo")});
  game->SetValue({"NoEnd", kRegString, "no NUL at the end"});
  game->SetValue({"Zero", kRegString, ""});
  game->SetValue({"Empty", kRegBinary, ""});
  // Blanks at the ends of key and value names are kept, and / is an ordinary character.
  store.CreateKey(TRegistryRoot::CurrentUser, "Key With Blanks \\a/b ")->SetValue({"x ", kRegString, Str(" y ")});
  // A root with values of its own is written as a bare [HKEY_USERS] header.
  store.Root(TRegistryRoot::Users).SetValue({"AtRoot", kRegString, Str("r")});
  // A key with neither values nor subkeys must still get a header, or it would vanish on reading.
  store.CreateKey(TRegistryRoot::DynData, "EmptyKey");

  std::string text = store.Serialize();
  EXPECT_EQ(text.substr(0, 10), "REGEDIT4\r\n");
  for (const char* line : {"[HKEY_LOCAL_MACHINE\\Software\\Game]\r\n", "\"Path\"=\"C:\\\\Hry\\\\\\\"Game\\\"\"\r\n",
                           "@=\"default\"\r\n", "\"@\"=\"a value named @\"\r\n", "\"Count\"=dword:8000002a\r\n",
                           "\"Expand\"=hex(2):25,57,49,4e,44,49,52,25,5c,78,00\r\n", "\"Zero\"=hex(1):\r\n",
                           "\"Empty\"=hex:\r\n", "[HKEY_CURRENT_USER\\Key With Blanks \\a/b ]\r\n",
                           "\"x \"=\" y \"\r\n", "[HKEY_USERS]\r\n\"AtRoot\"=\"r\"\r\n", "[HKEY_DYN_DATA\\EmptyKey]\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  // Long hex data is wrapped after a comma, continued with "\".
  EXPECT_NE(text.find("\"Blob\"=hex:ab,ab,"), std::string::npos);
  // A wrapped line ends in a comma and \, and the next starts with two blanks.
  EXPECT_NE(text.find(",\\\r\n  ab,ab"), std::string::npos);
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);

  TRegistryStore again = TRegistryStore::Parse(text);
  // Reading and writing again must reproduce the text byte for byte.
  EXPECT_EQ(again.Serialize(), text);
  const TRegistryRoot lm = TRegistryRoot::LocalMachine;
  EXPECT_EQ(ValueAt(again, lm, "Software\\Game", "Path").data, Str("C:\\Hry\\\"Game\""));
  EXPECT_EQ(ValueAt(again, lm, "Software\\Game", "").data, Str("default"));
  EXPECT_EQ(ValueAt(again, lm, "Software\\Game", "Lines").data, Str("one\r\ntwo"));
  EXPECT_EQ(ValueAt(again, lm, "Software\\Game", "Lines").type, kRegString);
  EXPECT_EQ(ValueAt(again, lm, "Software\\Game", "Count").type, kRegDword);
  EXPECT_EQ(ValueAt(again, lm, "Software\\Game", "Blob").data, std::string(100, '\xAB'));
  // Written as hex(1):, it comes back without a NUL added.
  EXPECT_EQ(ValueAt(again, lm, "Software\\Game", "NoEnd").data, "no NUL at the end");
  EXPECT_EQ(ValueAt(again, TRegistryRoot::CurrentUser, "Key With Blanks \\a/b ", "x ").data, Str(" y "));
  EXPECT_NE(again.FindKey(TRegistryRoot::DynData, "EmptyKey"), nullptr);
}

// Hand-written text: LF line ends, a comment, blanks before the header and around =, a lower-case
// root, DWORD in capitals, and hex data continued over two lines with a trailing comma.
TEST(RegistryStoreTest, ReadsWhatARegistryEditorOrAPersonWrites) {
  const std::string text =
      "REGEDIT4\n"
      "\n"
      "; written by hand\n"
      "  [hkey_current_user\\Software\\Game]   \n"
      "\"Name\" = \"first\"\n"
      "@=\"d\"\n"
      "\"Bin\"=hex:01,02,\\\n"
      "  03,04\\\n"
      "  ,05,\n"
      "\"Num\"=DWORD:2a\n"
      "\"Multi\"=hex(7):61,00,00\n"
      "\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\GAME]\n"
      "\"name\"=\"second\"\n";
  TRegistryStore store = TRegistryStore::Parse(text);
  const TRegistryRoot cu = TRegistryRoot::CurrentUser;
  const TRegistryKey* game = store.FindKey(cu, "software\\game");
  ASSERT_NE(game, nullptr);
  // The second header, in another letter case, opens the same key, so its "name" replaces the data
  // of "Name"; that leaves five values.
  EXPECT_EQ(game->Name(), "Game");  // the first spelling stays
  EXPECT_EQ(game->Values().size(), 5u);
  EXPECT_EQ(ValueAt(store, cu, "Software\\Game", "NAME").data, Str("second"));
  // The continuation lines join into five bytes; the final comma adds none.
  EXPECT_EQ(ValueAt(store, cu, "Software\\Game", "Bin").data, "\x01\x02\x03\x04\x05");
  EXPECT_EQ(ValueAt(store, cu, "Software\\Game", "Num").data, std::string("\x2a\0\0\0", 4));
  EXPECT_EQ(ValueAt(store, cu, "Software\\Game", "Multi").type, 7u);
  // An empty or blank text needs no header and is an empty store.
  EXPECT_TRUE(TRegistryStore::Parse("").Serialize() == "REGEDIT4\r\n\r\n");
  EXPECT_TRUE(TRegistryStore::Parse(" \r\n\r\n").Serialize() == "REGEDIT4\r\n\r\n");
}

// Each case is damaged in one way, and Parse must refuse it with the 1-based line of the fault and
// the exact message.
TEST(RegistryStoreTest, ADamagedTextIsRefusedWithItsLineNumber) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"Windows Registry Editor Version 5.00\r\n", "line 1: the first line must be REGEDIT4"},
      {"REGEDIT4\r\n\"a\"=\"b\"\r\n", "line 2: a value before the first [key]"},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\a\r\n", "line 2: a key line must end with ]"},
      {"REGEDIT4\r\n[HKCU\\a]\r\n", "line 2: unknown root HKCU"},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\a\\\\b]\r\n", "line 2: empty key name"},
      {"REGEDIT4\r\n[-HKEY_CURRENT_USER\\a]\r\n", "line 2: key deletions cannot be stored"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"=-\n", "line 3: value deletions cannot be stored"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"=\"C:\\Games\"\n", "line 3: a backslash inside quotes must be written \\\\"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"=\"open\n", "line 3: missing closing quote"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"=\"x\" y\n", "line 3: text after the closing quote"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"\"x\"\n", "line 3: expected = after the value name"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"=dword:123456789\n", "line 3: dword: needs 1 to 8 hex digits"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"=hex:01,zz\n", "line 3: bad hex byte 'zz'"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"=hex:01,,02\n", "line 3: bad hex byte ''"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"=hex(x):01\n", "line 3: hex(N): needs a hex kind number"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"=hex:01,\\\n", "line 4: hex data continues past the end"},
      {"REGEDIT4\n[HKEY_USERS]\n\"a\"=42\n", "line 3: unknown kind of value data"},
      {"REGEDIT4\n[HKEY_USERS]\nnonsense\n", "line 3: expected a [key] or a value"},
      {std::string("REGEDIT4\n[HKEY_USERS]\n\"a\"=\"x") + '\0' + "y\"\n", "line 3: NUL byte in the text"},
  };
  for (const auto& c : cases) {
    try {
      TRegistryStore::Parse(c.text);
      // Parsing without an exception is itself a failure.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Message(), c.error) << c.text;
    }
  }
}

// Key and value names compare in the code page's letter case, and the same path under another root
// is a different key.
TEST(RegistryStoreTest, KeyNamesIgnoreLetterCaseByTheCodePageAndRootsAreSeparate) {
  TRegistryStore store;
  store.CreateKey(TRegistryRoot::CurrentUser, "Software\\\xC8" "e\x9Atina")->SetValue({"v", kRegString, Str("1")});
  // "SOFTWARE\čEŠTINA" finds "Software\Čeština".
  EXPECT_NE(store.FindKey(TRegistryRoot::CurrentUser, "SOFTWARE\\\xE8" "E\x8ATINA"), nullptr);
  EXPECT_EQ(store.FindKey(TRegistryRoot::LocalMachine, "Software"), nullptr);
  // CreateKey of an existing key, in other letter case, returns that key and adds no sibling.
  EXPECT_EQ(store.CreateKey(TRegistryRoot::CurrentUser, "software\\\xE8" "e\x9Atina"),
            store.FindKey(TRegistryRoot::CurrentUser, "Software\\\xC8" "e\x9Atina"));
  EXPECT_EQ(store.Root(TRegistryRoot::CurrentUser).Subkeys().size(), 1u);
  // Value names too; writing keeps the first spelling.
  store.CreateKey(TRegistryRoot::CurrentUser, "Software\\\xC8" "e\x9Atina")->SetValue({"V", kRegDword, "abcd"});
  const TRegistryKey* key = store.FindKey(TRegistryRoot::CurrentUser, "Software\\\xC8" "e\x9Atina");
  ASSERT_EQ(key->Values().size(), 1u);
  EXPECT_EQ(key->Values()[0].name, "v");
  EXPECT_EQ(key->Values()[0].type, kRegDword);
}

TEST(RegistryStoreTest, KeyPathsWithEmptyNamesOrLineBreaksNameNoKey) {
  std::vector<std::string> names;
  EXPECT_TRUE(SplitKeyPath("", names));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(SplitKeyPath("a\\b/c\\ d \\", names));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b/c", " d "}));
  for (const char* bad : {"\\a", "a\\\\b", "a\\\\", "a\r\\b", "a\\b\n"})
    EXPECT_FALSE(SplitKeyPath(bad, names)) << bad;
  TRegistryStore store;
  // An invalid path creates no key at all, not even its valid prefix.
  EXPECT_EQ(store.CreateKey(TRegistryRoot::Users, "a\\\\b"), nullptr);
  EXPECT_EQ(store.Root(TRegistryRoot::Users).Subkeys().size(), 0u);
}

// Deleting takes a key's whole subtree, ignores letter case, leaves siblings and other roots
// alone, and refuses the root and missing keys.
TEST(RegistryStoreTest, DeletingAKeyTakesEverythingBelowItAndNeverTheRoot) {
  TRegistryStore store;
  store.CreateKey(TRegistryRoot::CurrentUser, "Software\\Game\\Sub\\Deeper")->SetValue({"a", kRegString, Str("1")});
  store.CreateKey(TRegistryRoot::CurrentUser, "Software\\Game")->SetValue({"b", kRegString, Str("2")});
  store.CreateKey(TRegistryRoot::CurrentUser, "Software\\Other");
  store.CreateKey(TRegistryRoot::LocalMachine, "Software\\Game");
  EXPECT_FALSE(store.DeleteKey(TRegistryRoot::CurrentUser, ""));
  // A missing last name and a missing parent both delete nothing.
  EXPECT_FALSE(store.DeleteKey(TRegistryRoot::CurrentUser, "Software\\Missing"));
  EXPECT_FALSE(store.DeleteKey(TRegistryRoot::CurrentUser, "Missing\\Game"));
  EXPECT_TRUE(store.DeleteKey(TRegistryRoot::CurrentUser, "SOFTWARE\\game"));
  EXPECT_EQ(store.FindKey(TRegistryRoot::CurrentUser, "Software\\Game"), nullptr);
  EXPECT_EQ(store.FindKey(TRegistryRoot::CurrentUser, "Software\\Game\\Sub\\Deeper"), nullptr);
  EXPECT_NE(store.FindKey(TRegistryRoot::CurrentUser, "Software\\Other"), nullptr);
  EXPECT_NE(store.FindKey(TRegistryRoot::LocalMachine, "Software\\Game"), nullptr);
  // The deleted subtree must be gone from the text too.
  EXPECT_EQ(store.Serialize().find("Deeper"), std::string::npos);
}

namespace {

// "k\k\...\k", levels names deep.
std::string DeepPath(size_t levels) {
  std::string path;
  for (size_t i = 0; i < levels; ++i) path += i == 0 ? "k" : "\\k";
  return path;
}

}  // namespace

// 512 levels is the limit for CreateKey, FindKey and Parse alike; a 400000-level header must be
// refused by its depth before any key is built.
TEST(RegistryStoreTest, KeysNestAtMost512LevelsAndADeeperStoreIsRefusedWithoutACrash) {
  TRegistryStore store;
  EXPECT_NE(store.CreateKey(TRegistryRoot::CurrentUser, DeepPath(512)), nullptr);
  EXPECT_EQ(store.CreateKey(TRegistryRoot::CurrentUser, DeepPath(513)), nullptr);
  EXPECT_EQ(store.FindKey(TRegistryRoot::CurrentUser, DeepPath(513)), nullptr);

  const struct {
    size_t levels;
    bool readable;
  } cases[] = {{512, true}, {513, false}, {400000, false}};
  for (const auto& c : cases) {
    std::string text = "REGEDIT4\r\n[HKEY_USERS\\" + DeepPath(c.levels) + "]\r\n\"v\"=\"1\"\r\n";
    try {
      TRegistryStore read = TRegistryStore::Parse(text);
      EXPECT_TRUE(c.readable) << c.levels;
      EXPECT_NE(read.FindKey(TRegistryRoot::Users, DeepPath(c.levels)), nullptr);
    } catch (const ScriptError& e) {
      EXPECT_FALSE(c.readable) << c.levels;
      // The same message for 513 and 400000 levels, since the depth is counted from the split
      // names.
      EXPECT_EQ(e.Message(), "line 2: a key deeper than 512 levels");
    }
  }
}

// Only keys with values, and leaf keys, get headers, so a 512-level chain costs one header line as
// long as its path, not one header per level.
TEST(RegistryStoreTest, KeysWithoutValuesAreImpliedByTheirSubkeysSoTheTextGrowsWithThePathNotItsSquare) {
  TRegistryStore store;
  const std::string deep = DeepPath(512);
  store.CreateKey(TRegistryRoot::CurrentUser, deep)->SetValue({"v", kRegString, Str("1")});
  store.CreateKey(TRegistryRoot::CurrentUser, "k\\empty");  // a leaf with no values keeps its header
  store.CreateKey(TRegistryRoot::CurrentUser, "k\\k")->SetValue({"mid", kRegString, Str("2")});
  std::string text = store.Serialize();

  // Three headers: the deepest key, k\k for its value, and the empty leaf; k itself and the rest
  // of the chain are implied.
  EXPECT_EQ(std::count(text.begin(), text.end(), '['), 3) << text.substr(0, 300);
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\k\\k]\r\n\"mid\"=\"2\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\k\\empty]\r\n"), std::string::npos);
  // One copy of the deep path plus a little; a header per level would grow with the square of the
  // depth.
  EXPECT_LT(text.size(), 2 * deep.size() + 200);

  // Reading it back recreates the implied keys in their places.
  TRegistryStore again = TRegistryStore::Parse(text);
  // Reading creates the implied keys from the headers, so writing again gives the same text.
  EXPECT_EQ(again.Serialize(), text);
  for (size_t levels : {1u, 2u, 3u, 300u, 512u})
    EXPECT_NE(again.FindKey(TRegistryRoot::CurrentUser, DeepPath(levels)), nullptr) << levels;
  const TRegistryKey* k = again.FindKey(TRegistryRoot::CurrentUser, "k");
  ASSERT_EQ(k->Subkeys().size(), 2u);
  // The creation order under k, the chain's k first and empty second, survives the trip.
  EXPECT_EQ(k->Subkeys()[0]->Name(), "k");
  EXPECT_EQ(k->Subkeys()[1]->Name(), "empty");
}

// 20000 values, 20000 more whose names differ only in letter case, and 20000 subkeys under one key
// must each be found through the hashed indexes.
TEST(RegistryStoreTest, ManyValuesAndSubkeysOfOneKeyAreEachFoundByNameIgnoringCase) {
  constexpr int kCount = 20000;
  std::string text = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Many]\r\n";
  for (int i = 0; i < kCount; ++i) text += text::Format("\"Value\xC8%d\"=\"%d\"\r\n", i, i);  // Č
  // Each of these replaces the data of the value with its number from the first batch, so the
  // count stays 20000.
  for (int i = 0; i < kCount; ++i) text += text::Format("\"VALUE\xE8%d\"=\"again %d\"\r\n", i, i);  // č
  for (int i = 0; i < kCount; ++i) text += text::Format("[HKEY_CURRENT_USER\\Many\\Sub%d]\r\n", i);
  TRegistryStore store = TRegistryStore::Parse(text);
  const TRegistryKey* many = store.FindKey(TRegistryRoot::CurrentUser, "many");
  ASSERT_NE(many, nullptr);
  ASSERT_EQ(many->Values().size(), static_cast<size_t>(kCount));
  ASSERT_EQ(many->Subkeys().size(), static_cast<size_t>(kCount));
  for (int i : {0, 1, kCount / 2, kCount - 1}) {
    // The first spelling stays, while the data is the second batch's.
    EXPECT_EQ(many->Values()[static_cast<size_t>(i)].name, text::Format("Value\xC8%d", i));
    EXPECT_EQ(ValueAt(store, TRegistryRoot::CurrentUser, "Many", text::Format("value\xE8%d", i)).data,
              Str(text::Format("again %d", i)));
    EXPECT_NE(store.FindKey(TRegistryRoot::CurrentUser, text::Format("MANY\\SUB%d", i)), nullptr);
  }
  // Removing a subkey keeps every later one findable.
  EXPECT_TRUE(store.DeleteKey(TRegistryRoot::CurrentUser, "Many\\Sub5"));
  // Removing Sub5 shifts every later subkey down; 6 and the last must still be found by name.
  EXPECT_EQ(store.FindKey(TRegistryRoot::CurrentUser, "Many\\Sub5"), nullptr);
  for (int i : {4, 6, kCount - 1})
    EXPECT_NE(store.FindKey(TRegistryRoot::CurrentUser, text::Format("Many\\Sub%d", i)), nullptr) << i;
}

namespace {

std::vector<std::string> SubkeyNames(const TRegistryKey& key) {
  std::vector<std::string> names;
  for (const auto& sub : key.Subkeys()) names.push_back(sub->Name());
  return names;
}

}  // namespace

// TakeSubkey and InsertSubkey move a key out and back without losing its place, its subtree or its
// siblings' index entries.
TEST(RegistryStoreTest, SubkeysTakenOutAndPutBackKeepTheirPlaceAndStayFindable) {
  TRegistryStore store;
  TRegistryKey& parent = *store.CreateKey(TRegistryRoot::CurrentUser, "Software");
  for (const char* name : {"A", "B", "C"}) parent.FindOrAddSubkey(name).SetValue({"v", kRegString, std::string(name) + '\0'});
  EXPECT_EQ(parent.PositionOf("b"), 1);

  std::unique_ptr<TRegistryKey> b = parent.TakeSubkey("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "B");
  EXPECT_EQ(parent.PositionOf("B"), -1);
  EXPECT_EQ(parent.FindSubkey("B"), nullptr);
  // C moved down from position 2 to 1 when B was taken out.
  EXPECT_EQ(parent.PositionOf("C"), 1);
  EXPECT_EQ(parent.TakeSubkey("B"), nullptr);

  // A key of a name already there is refused; back in its old place, every
  // sibling is found by name again.
  EXPECT_FALSE(parent.InsertSubkey(0, std::make_unique<TRegistryKey>("c")));
  // Inserting at 1 puts B back between A and C and moves C to 2.
  EXPECT_TRUE(parent.InsertSubkey(1, std::move(b)));
  EXPECT_EQ(SubkeyNames(parent), (std::vector<std::string>{"A", "B", "C"}));
  for (const char* name : {"a", "b", "c"}) {
    const TRegistryKey* sub = parent.FindSubkey(name);
    ASSERT_NE(sub, nullptr) << name;
    // Each key still holds the value it was given, and the value name matches without regard to
    // case.
    EXPECT_EQ(sub->FindValue("V")->data, text::UpperAscii(name) + '\0');
  }
  // A position past the end puts the key last.
  EXPECT_TRUE(parent.InsertSubkey(99, std::make_unique<TRegistryKey>("D")));
  EXPECT_EQ(parent.PositionOf("d"), 3);
}

// Removing a value by any letter case closes its gap and keeps the rest in order and findable.
TEST(RegistryStoreTest, RemovingAValueKeepsTheOthersFindableInTheirOrder) {
  TRegistryKey key("K");
  for (const char* name : {"one", "two", "three"}) key.SetValue({name, kRegString, std::string(name) + '\0'});
  EXPECT_TRUE(key.RemoveValue("TWO"));
  // The second removal finds nothing.
  EXPECT_FALSE(key.RemoveValue("two"));
  ASSERT_EQ(key.Values().size(), 2u);
  EXPECT_EQ(key.Values()[0].name, "one");
  EXPECT_EQ(key.Values()[1].name, "three");
  ASSERT_NE(key.FindValue("Three"), nullptr);
  EXPECT_EQ(key.FindValue("Three")->data, std::string("three") + '\0');
  EXPECT_EQ(key.FindValue("two"), nullptr);
}

// A key serialized alone sits directly below the root under its own name, so Software\Game becomes
// HKEY_LOCAL_MACHINE\Game, with its subtree moved along.
TEST(RegistryStoreTest, AKeyAloneIsTheTextOfAStoreHoldingOnlyIt) {
  TRegistryStore store = TRegistryStore::Parse(
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Game]\r\n\"Path\"=\"C:\\\\Game\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Game\\Mods\\Deep]\r\n\"x\"=dword:00000001\r\n\r\n");
  const TRegistryKey* game = store.FindKey(TRegistryRoot::LocalMachine, "Software\\Game");
  ASSERT_NE(game, nullptr);
  const std::string alone = SerializeKeyAlone(TRegistryRoot::LocalMachine, *game);
  EXPECT_EQ(alone,
            "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Game]\r\n\"Path\"=\"C:\\\\Game\"\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Game\\Mods\\Deep]\r\n\"x\"=dword:00000001\r\n\r\n");
  TRegistryStore back = TRegistryStore::Parse(alone);
  // That text is itself a store's text and round-trips exactly.
  EXPECT_EQ(back.Serialize(), alone);
}
