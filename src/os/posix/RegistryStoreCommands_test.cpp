// The registry store on POSIX, through REGSET, REGWRITE and REGDELETEKEY:
// the commands on the system's registry, a store file in the test's folder.

#include <fstream>
#include <sstream>

#include "os/RegistryStore.h"
#include "support/EnvironmentVariable.h"
#include "support/RegistryPaths.h"
#include "support/ScriptFixture.h"

namespace {

// Prefix of the error for an unknown root name; the tests expect the rejected root text straight
// after it.
const std::string kUnknownRoot = "Neznam\xFD ko\xF8" "en registru: ";

// Runs script commands against a real store file. SetUp switches to the real system services and
// points SETUP_REGISTRY_FILE at registry.reg in the test's folder; that file does not exist until
// a command or WriteStore makes it.
class RegistryStoreCommandsTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    services = &real;
    storePath = (dir / "registry.reg").string();
    storeVariable.Set(storePath);
  }

  // Runs one line as the body of a section; returns the error text or "".
  std::string Line(const std::string& line) {
    Load("[S]\n" + line);
    return Run("S");
  }
  std::string StoreText() {
    std::ifstream in(storePath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TRegistryStore Store() { return TRegistryStore::Parse(StoreText()); }
  // The string value at the place, or "(none)".
  std::string StoredValue(TRegistryRoot root, const std::string& key, const std::string& name) {
    TRegistryStore store = Store();
    const TRegistryKey* k = store.FindKey(root, key);
    const TRegistryValue* v = k ? k->FindValue(name) : nullptr;
    // Cut at the first NUL, the way the registry reads strings back.
    return v ? v->data.substr(0, v->data.find('\0')) : "(none)";
  }
  // Prefixes the REGEDIT4 header line and a blank line, with CRLF endings.
  void WriteStore(const std::string& body) { WriteFile("registry.reg", "REGEDIT4\r\n\r\n" + body); }

  std::string storePath;
  TEnvironmentVariable storeVariable{"SETUP_REGISTRY_FILE"};
  TRealSystemServices real;
};

}  // namespace

TEST_F(RegistryStoreCommandsTest, ThePathIsCutIntoRootKeyAndValueName) {
  for (const auto& c : kRegistryPathCases) {
    // Each case starts from no store, then writes and reads the same path back through REGSET.
    std::filesystem::remove(storePath);
    ASSERT_EQ(Line(std::string("REGWRITE written ") + c.path), "") << c.path;
    EXPECT_EQ(StoredValue(c.root, c.key, c.value), "written") << c.path;
    GlobalParams().SetParam("X", "before");
    ASSERT_EQ(Line(std::string("REGSET X ") + c.path), "") << c.path;
    EXPECT_EQ(Var("X"), "written") << c.path;
  }
}

TEST_F(RegistryStoreCommandsTest, OnlyTheSixRootNamesAsWrittenAreKnown) {
  // Lowercase, abbreviated, other and trailing-blank root names are all refused the same way by
  // each command.
  for (const char* root : {"hkey_local_machine", "HKLM", "HKCU", "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_USER "}) {
    for (const char* command : {"REGSET X ", "REGWRITE v ", "REGDELETEKEY "}) {
      EXPECT_EQ(Line(command + std::string(root) + "\\Software\\Game"), "Chyba na radku 2 - " + kUnknownRoot + root)
          << command << root;
    }
  }
  // With no path the error ends at the prefix, X is not created and no store file appears.
  EXPECT_EQ(Line("REGSET X"), "Chyba na radku 2 - " + kUnknownRoot);
  EXPECT_EQ(Var("X"), "(missing)");
  EXPECT_FALSE(std::filesystem::exists(storePath));
}

TEST_F(RegistryStoreCommandsTest, AnUndefinedVariableStopsTheCommandBeforeTheRegistry) {
  // An undefined variable in the value, the key or the root fails the line before the store is
  // touched, so no file is created.
  EXPECT_EQ(Line("REGWRITE ${Nope} HKEY_CURRENT_USER\\a\\b"), "Chyba na radku 2 - " + kUnknownVariable + "Nope");
  EXPECT_EQ(Line("REGWRITE v HKEY_CURRENT_USER\\${Nope}\\b"), "Chyba na radku 2 - " + kUnknownVariable + "Nope");
  EXPECT_EQ(Line("REGSET ${Nope} HKEY_CURRENT_USER\\a\\b"), "Chyba na radku 2 - " + kUnknownVariable + "Nope");
  EXPECT_EQ(Line("REGDELETEKEY HKEY_${Nope}"), "Chyba na radku 2 - " + kUnknownVariable + "Nope");
  EXPECT_FALSE(std::filesystem::exists(storePath));
}

TEST_F(RegistryStoreCommandsTest, AMissKeepsAVariableUnlessItIsMissingOrHoldsTheMarker) {
  WriteStore("[HKEY_CURRENT_USER\\Software\\Game]\r\n\"Blank\"=\"\"\r\n\"NoData\"=hex:\r\n");
  // A miss sets X to empty only when X did not exist or held exactly Empty; other text, other
  // casing and an empty value are kept.
  const struct {
    const char* before;  // nullptr: the variable does not exist
    const char* after;
  } cases[] = {
      {nullptr, ""}, {"C:\\Hry", "C:\\Hry"}, {"Empty", ""}, {"empty", "empty"}, {"EMPTY", "EMPTY"}, {"", ""},
  };
  // A missing key, a missing value, an empty string and a value with no data all count as a miss.
  for (const char* path : {"HKEY_CURRENT_USER\\Missing\\Path", "HKEY_CURRENT_USER\\Software\\Game\\Missing",
                           "HKEY_CURRENT_USER\\Software\\Game\\Blank", "HKEY_CURRENT_USER\\Software\\Game\\NoData"}) {
    for (const auto& c : cases) {
      TProgramStores fresh;  // empty stores from here on
      if (c.before) GlobalParams().SetParam("X", c.before);
      ASSERT_EQ(Line(std::string("REGSET x ") + path), "") << path;
      EXPECT_TRUE(GlobalParams().Exists("X"));
      EXPECT_EQ(Var("X"), c.after) << path << " with " << (c.before ? c.before : "(missing)");
    }
  }
}

TEST_F(RegistryStoreCommandsTest, AReadValueIsStoredLikeSetStoresIt) {
  WriteStore(
      "[HKEY_CURRENT_USER\\Software\\Game]\r\n"
      "\"Spaced\"=\"  two words \t\"\r\n"
      "\"Cut\"=hex(1):61,62,00,63,00\r\n"
      "\"Ref\"=\"${Folder}\\\\bin\"\r\n"
      "\"Bad\"=\"${Undefined}\"\r\n"
      "\"Num\"=dword:00000001\r\n"
      "\"Exp\"=hex(2):25,50,25,00\r\n");
  GlobalParams().SetParam("Folder", "C:\\Hry");
  GlobalParams().SetParam("X", "old");
  // A read value is trimmed at both ends, cut at its first NUL, matched with names in any case,
  // and has its ${} references expanded.
  EXPECT_EQ(Line("REGSET X HKEY_CURRENT_USER\\Software\\Game\\Spaced"), "");
  EXPECT_EQ(Var("X"), "two words");
  EXPECT_EQ(Line("REGSET X HKEY_CURRENT_USER\\Software\\Game\\Cut"), "");
  EXPECT_EQ(Var("X"), "ab");
  EXPECT_EQ(Line("REGSET X HKEY_CURRENT_USER\\SOFTWARE\\game\\REF"), "");
  EXPECT_EQ(Var("X"), "C:\\Hry\\bin");
  EXPECT_EQ(Line("REGSET X HKEY_CURRENT_USER\\Software\\Game\\Exp"), "");
  EXPECT_EQ(Var("X"), "%P%");

  // An undefined reference inside the stored text and a dword value both fail the line and leave X
  // as it was.
  GlobalParams().SetParam("X", "unchanged");
  EXPECT_EQ(Line("REGSET X HKEY_CURRENT_USER\\Software\\Game\\Bad"),
            "Chyba na radku 2 - " + kUnknownVariable + "Undefined");
  EXPECT_EQ(Line("REGSET X HKEY_CURRENT_USER\\Software\\Game\\Num"), "Chyba na radku 2 - Invalid data type for 'Num'");
  EXPECT_EQ(Var("X"), "unchanged");
}

TEST_F(RegistryStoreCommandsTest, RegSetLeavesTheWindowAlone) {
  WriteStore("[HKEY_CURRENT_USER\\Game]\r\n\"Title\"=\"From the registry\"\r\n");
  EXPECT_EQ(Line("REGSET _TITLE HKEY_CURRENT_USER\\Game\\Title"), "");
  EXPECT_EQ(Var("_TITLE"), "From the registry");
  // Setting _TITLE from the registry repaints nothing and leaves the form's caption unchanged.
  EXPECT_EQ(desktop.repaints, 0);
  EXPECT_NE(form.Caption, "From the registry");
}

TEST_F(RegistryStoreCommandsTest, RegWriteTakesAVariablesWholeValueAndCreatesTheKeys) {
  GlobalParams().SetParam("V", "  two words \xE8\xFA  ");
  // The variable's value is trimmed at both ends but keeps its inner blanks and high bytes; every
  // missing key on the way is created.
  EXPECT_EQ(Line("REGWRITE ${V} HKEY_LOCAL_MACHINE\\Software\\Deep\\Er\\Key\\Name"), "");
  EXPECT_EQ(StoredValue(TRegistryRoot::LocalMachine, "Software\\Deep\\Er\\Key", "Name"), "two words \xE8\xFA");
  for (const char* key : {"Software", "Software\\Deep", "Software\\Deep\\Er"})
    EXPECT_NE(Store().FindKey(TRegistryRoot::LocalMachine, key), nullptr) << key;
  // A literal value ends at its first blank; the rest is taken for the path.
  EXPECT_EQ(Line("REGWRITE two words HKEY_CURRENT_USER\\a\\b"), "Chyba na radku 2 - " + kUnknownRoot + "words HKEY_CURRENT_USER");
  // A second write replaces the value, whatever its kind was.
  WriteStore("[HKEY_CURRENT_USER\\a]\r\n\"b\"=dword:00000001\r\n");
  // The name is matched in any case, so B replaces the dword b and the key still holds one value.
  EXPECT_EQ(Line("REGWRITE new HKEY_CURRENT_USER\\a\\B"), "");
  EXPECT_EQ(Store().FindKey(TRegistryRoot::CurrentUser, "a")->Values().size(), 1u);
  EXPECT_EQ(StoredValue(TRegistryRoot::CurrentUser, "a", "b"), "new");
}

TEST_F(RegistryStoreCommandsTest, RegWriteToAKeyThatCannotExistWritesNothingSilently) {
  EXPECT_EQ(Line("REGWRITE v HKEY_CURRENT_USER\\\\\\a\\b"), "");  // "\a" after the one "\" dropped
  // An empty name in the middle of the key path also makes the key impossible; neither line
  // creates a store file.
  EXPECT_EQ(Line("REGWRITE v HKEY_CURRENT_USER\\a\\\\b\\c"), "");
  EXPECT_FALSE(std::filesystem::exists(storePath));
}

TEST_F(RegistryStoreCommandsTest, RegWriteReportsAStoreThatCannotBeWritten) {
  WriteFile("plainfile", "x");
  // The store's folder would sit under a regular file, so the folders cannot be made and the write
  // fails.
  storeVariable.Set((dir / "plainfile" / "registry.reg").string());
  EXPECT_EQ(Line("REGWRITE v HKEY_CURRENT_USER\\Software\\Game\\Path"), "Chyba na radku 2 - Failed to set data for 'Path'");
}

TEST_F(RegistryStoreCommandsTest, RegDeleteKeyRemovesAKeyWithEverythingBelowIt) {
  WriteStore(
      "[HKEY_CURRENT_USER\\Software\\Game]\r\n\"a\"=\"1\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Game\\Sub\\Deeper]\r\n\"b\"=\"2\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Game]\r\n\r\n");
  // Deletion matches names in any case and takes the subkeys and their values; a sibling key and
  // the same path under the other root stay.
  EXPECT_EQ(Line("REGDELETEKEY HKEY_CURRENT_USER\\software\\GAME"), "");
  TRegistryStore store = Store();
  EXPECT_EQ(store.FindKey(TRegistryRoot::CurrentUser, "Software\\Game"), nullptr);
  EXPECT_NE(store.FindKey(TRegistryRoot::CurrentUser, "Software\\Other"), nullptr);
  EXPECT_NE(store.FindKey(TRegistryRoot::LocalMachine, "Software\\Game"), nullptr);
  EXPECT_EQ(StoreText().find("Deeper"), std::string::npos);

  // Missing keys and an empty key path complete silently and change nothing.
  const std::string before = StoreText();
  // Missing keys, the root alone and paths with trailing separators complete without error and
  // leave the text byte for byte as it was.
  for (const char* path : {"HKEY_CURRENT_USER\\Software\\Missing", "HKEY_CURRENT_USER\\Missing\\Deeper",
                           "HKEY_CURRENT_USER", "HKEY_CURRENT_USER\\", "HKEY_CURRENT_USER\\\\", "HKEY_CURRENT_USER/"})
    EXPECT_EQ(Line(std::string("REGDELETEKEY ") + path), "") << path;
  EXPECT_EQ(StoreText(), before);
}

TEST_F(RegistryStoreCommandsTest, ADamagedStoreStopsTheCommandAndStaysAsItIs) {
  const std::string damaged = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Game]\r\n\"Path\"=\"C:\\Hry\"\r\n";
  WriteFile("registry.reg", damaged);
  GlobalParams().SetParam("X", "kept");
  const std::string error = "Chyba na radku 2 - Registry store " + storePath +
                            " is damaged (line 3: a backslash inside quotes must be written \\\\) and was left unchanged";
  // Read, write and delete all stop with the same message naming the store path, and the damaged
  // text stays as it was.
  EXPECT_EQ(Line("REGSET X HKEY_CURRENT_USER\\Game\\Path"), error);
  EXPECT_EQ(Var("X"), "kept");
  EXPECT_EQ(Line("REGWRITE v HKEY_CURRENT_USER\\Game\\Other"), error);
  EXPECT_EQ(Line("REGDELETEKEY HKEY_CURRENT_USER\\Game"), error);
  EXPECT_EQ(StoreText(), damaged);
}

TEST_F(RegistryStoreCommandsTest, KeysNestAtMost512LevelsAndADeeperStoreIsReportedAsDamaged) {
  // deepPath(2) is \k\k; substr(1) drops the leading backslash to make a key path.
  auto deepPath = [](size_t levels) {
    std::string path;
    for (size_t i = 0; i < levels; ++i) path += "\\k";
    return path;
  };
  // 512 levels is the deepest allowed; one more is refused with the depth in the message and the
  // store unchanged.
  EXPECT_EQ(Line("REGWRITE v HKEY_CURRENT_USER" + deepPath(512) + "\\Name"), "");
  EXPECT_EQ(StoredValue(TRegistryRoot::CurrentUser, deepPath(512).substr(1), "Name"), "v");
  const std::string before = StoreText();
  EXPECT_EQ(Line("REGWRITE v HKEY_CURRENT_USER" + deepPath(513) + "\\Name"),
            "Chyba na radku 2 - Failed to set data for 'Name': the key path is more than 512 keys deep");
  EXPECT_EQ(StoreText(), before);

  // A store edited by hand to hold a far deeper key stops every command, and stays as it is.
  const std::string deep = "REGEDIT4\r\n[HKEY_CURRENT_USER" + deepPath(400000) + "]\r\n";
  WriteFile("registry.reg", deep);
  const std::string error = "Chyba na radku 2 - Registry store " + storePath +
                            " is damaged (line 2: a key deeper than 512 levels) and was left unchanged";
  EXPECT_EQ(Line("REGSET X HKEY_CURRENT_USER\\k\\Path"), error);
  EXPECT_EQ(Line("REGWRITE v HKEY_CURRENT_USER\\k\\Other"), error);
  EXPECT_EQ(Line("REGDELETEKEY HKEY_CURRENT_USER\\k"), error);
  EXPECT_EQ(StoreText(), deep);
}
