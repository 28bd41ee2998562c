// REGSET, REGWRITE and REGDELETEKEY through the script, on an in-memory
// registry (the real store's own tests, through the same commands, are in
// os/posix/RegistryStoreCommands_test.cpp).

#include "support/RegistryPaths.h"
#include "support/ScriptFixture.h"

namespace {

// Same prefix text as the error RootByName throws; the root name as written follows it directly.
const std::string kUnknownRoot = "Neznam\xFD ko\xF8" "en registru: ";

class RegistryCommandsTest : public ScriptFixture {
 protected:
  std::string Line(const std::string& line) {
    Load("[S]\n" + line);
    return Run("S");
  }
  // Refers to the fakes' in-memory registry; assigning {} empties it between cases.
  TMemoryRegistryData& registry = fakes.registry;
};

}  // namespace

// For each shared path case, REGWRITE stores exactly one value at the case's root, key and value
// name, and REGSET reads that value back over an older variable value.
TEST_F(RegistryCommandsTest, RegWriteAndRegSetCutThePathIntoRootKeyAndValueName) {
  for (const auto& c : kRegistryPathCases) {
    registry = {};
    EXPECT_EQ(Line(std::string("REGWRITE written ") + c.path), "") << c.path;
    EXPECT_EQ(registry.Get(c.root, c.key, c.value), "written") << c.path;
    EXPECT_EQ(registry.ValueCount(), 1u) << c.path;
    GlobalParams().SetParam("X", "before");
    EXPECT_EQ(Line(std::string("REGSET X ") + c.path), "") << c.path;
    EXPECT_EQ(Var("X"), "written") << c.path;
  }
}

// Short forms, lower case, a partial name and an empty root are all rejected by each of the three
// commands before the registry is changed.
TEST_F(RegistryCommandsTest, OnlyTheSixRootNamesAsWrittenAreKnown) {
  for (const char* root : {"HKCU", "hkey_current_user", "HKEY_LOCAL", ""}) {
    const std::string path = std::string(root) + "\\Software\\V";
    const std::string error = "Chyba na radku 2 - " + kUnknownRoot + root;
    EXPECT_EQ(Line("REGWRITE v " + path), error) << root;
    EXPECT_EQ(Line("REGSET X " + path), error) << root;
    EXPECT_EQ(Line("REGDELETEKEY " + path), error) << root;
  }
  EXPECT_EQ(registry.ValueCount(), 0u);
}

TEST_F(RegistryCommandsTest, RegSetStoresAValueOrAppliesTheEmptyRuleOnAMiss) {
  registry.Set(TRegistryRoot::CurrentUser, "Software\\Game", "Path", "  C:\\Hry\\${Sub} ");
  registry.Set(TRegistryRoot::CurrentUser, "Software\\Game", "Blank", "");
  GlobalParams().SetParam("Sub", "bin");
  // Key and value names match in any letter case: software\GAME\path finds Software\Game with
  // value Path.
  EXPECT_EQ(Line("REGSET X HKEY_CURRENT_USER\\software\\GAME\\path"), "");
  EXPECT_EQ(Var("X"), "C:\\Hry\\bin");  // expanded and trimmed, as SET stores a value
  const struct {
    const char* before;  // nullptr: the variable does not exist
    const char* after;
  } cases[] = {{nullptr, ""}, {"kept", "kept"}, {"Empty", ""}, {"EMPTY", "EMPTY"}};
  // A missing value, a blank value and a missing key all count as a miss.
  for (const char* place : {"Software\\Game\\Missing", "Software\\Game\\Blank", "No\\Such\\Key"}) {
    for (const auto& c : cases) {
      TProgramStores fresh;  // empty stores from here on
      if (c.before) GlobalParams().SetParam("X", c.before);
      EXPECT_EQ(Line(std::string("REGSET X HKEY_CURRENT_USER\\") + place), "") << place;
      EXPECT_EQ(Var("X"), c.after) << place << " " << (c.before ? c.before : "(missing)");
    }
  }
}

// A non-string value makes the registry's own error stop the script, and X keeps its old value.
// Setting _TITLE this way causes no repaint.
TEST_F(RegistryCommandsTest, RegSetPassesOnTheRegistrysRefusalAndLeavesTheWindowAlone) {
  registry.SetNumber(TRegistryRoot::CurrentUser, "Game", "NUM");
  GlobalParams().SetParam("X", "kept");
  EXPECT_EQ(Line("REGSET X HKEY_CURRENT_USER\\Game\\Num"), "Chyba na radku 2 - Invalid data type for 'Num'");
  EXPECT_EQ(Var("X"), "kept");
  registry.Set(TRegistryRoot::CurrentUser, "Game", "Title", "From the registry");
  EXPECT_EQ(Line("REGSET _TITLE HKEY_CURRENT_USER\\Game\\Title"), "");
  EXPECT_EQ(Var("_TITLE"), "From the registry");
  EXPECT_EQ(desktop.repaints, 0);
}

TEST_F(RegistryCommandsTest, RegWriteTakesAVariablesWholeValueAndSkipsAKeyThatCannotExist) {
  GlobalParams().SetParam("V", "two words");
  // The value word is taken before ${V} is expanded, so its blank survives.
  EXPECT_EQ(Line("REGWRITE ${V} HKEY_CURRENT_USER\\a\\b"), "");
  EXPECT_EQ(registry.Get(TRegistryRoot::CurrentUser, "a", "b"), "two words");
  // A literal value ends at its first blank; the rest is taken for the path.
  EXPECT_EQ(Line("REGWRITE two words HKEY_CURRENT_USER\\a\\b"),
            "Chyba na radku 2 - " + kUnknownRoot + "words HKEY_CURRENT_USER");
  registry = {};
  // In the script the path is a\\b\c, so the key path a\\b has an empty key name. The key cannot
  // be opened or created, so nothing is written and no error is raised.
  EXPECT_EQ(Line("REGWRITE v HKEY_CURRENT_USER\\a\\\\b\\c"), "");
  EXPECT_EQ(registry.ValueCount(), 0u);
}

// Deletion matches the key name in any case and takes subkeys with it, while sibling keys and the
// same path under another root stay.
TEST_F(RegistryCommandsTest, RegDeleteKeyDeletesBelowTheRootOnly) {
  registry.Set(TRegistryRoot::CurrentUser, "Software\\Game\\Sub", "a", "1");
  registry.Set(TRegistryRoot::CurrentUser, "Software\\Other", "b", "2");
  registry.Set(TRegistryRoot::LocalMachine, "Software\\Game", "c", "3");
  EXPECT_EQ(Line("REGDELETEKEY HKEY_CURRENT_USER\\software\\GAME"), "");
  EXPECT_FALSE(registry.HasKey(TRegistryRoot::CurrentUser, "Software\\Game"));
  EXPECT_FALSE(registry.HasKey(TRegistryRoot::CurrentUser, "Software\\Game\\Sub"));
  EXPECT_TRUE(registry.HasKey(TRegistryRoot::CurrentUser, "Software\\Other"));
  EXPECT_TRUE(registry.HasKey(TRegistryRoot::LocalMachine, "Software\\Game"));
  // The root itself is never deleted; a key that is not there is no error.
  EXPECT_EQ(Line("REGDELETEKEY HKEY_CURRENT_USER"), "");
  EXPECT_EQ(Line("REGDELETEKEY HKEY_CURRENT_USER\\"), "");
  EXPECT_EQ(Line("REGDELETEKEY HKEY_CURRENT_USER\\No\\Such"), "");
  EXPECT_TRUE(registry.HasKey(TRegistryRoot::CurrentUser, "Software\\Other"));
}
