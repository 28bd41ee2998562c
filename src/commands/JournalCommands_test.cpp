// The registry side of SET _JOURNAL and UNDO on the in-memory registry: what
// REGWRITE and REGDELETEKEY change is noted before and put back by UNDO.

#include <filesystem>

#include "support/RegistryUndoCases.h"
#include "support/ScriptFixture.h"

namespace {

const TRegistryRoot kUser = TRegistryRoot::CurrentUser;

class JournalCommandsTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    TMemoryRegistryData& registry = fakes.registry;
    registry.Set(kUser, "Software\\Game", "Path", "C:\\Game");
    registry.Set(kUser, "Software\\Game\\Mods", "Old", "1");
    registry.Set(kUser, "Software\\Game\\Mods\\Inner", "Deep", "2");
    registry.Set(kUser, "Software\\Other", "", "x");
    Load(
        "[Install]\n"
        "SET _JOURNAL install.log\n"
        "REGWRITE new HKEY_CURRENT_USER\\Software\\Game\\Path\n"
        "REGWRITE 1 HKEY_CURRENT_USER\\Software\\Game\\New\\Deep\\Value\n"
        "REGDELETEKEY HKEY_CURRENT_USER\\Software\\Game\\Mods\n"
        "[Uninstall]\n"
        "UNDO install.log\n"
        "[Force]\n"
        "UNDO install.log FORCE\n");
    before = fakes.registry.Text();
  }

  std::string before;
};

TEST_F(JournalCommandsTest, UndoPutsBackValuesAndKeysAndRemovesTheKeysTheWritesMade) {
  ASSERT_EQ(Run("Install"), "");
  EXPECT_EQ(fakes.registry.Get(kUser, "Software\\Game", "Path"), "new");
  EXPECT_EQ(fakes.registry.Get(kUser, "Software\\Game\\New\\Deep", "Value"), "1");
  EXPECT_FALSE(fakes.registry.HasKey(kUser, "Software\\Game\\Mods"));

  ASSERT_EQ(Run("Uninstall"), "");
  EXPECT_EQ(fakes.registry.Text(), before);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "install.log"));
}

TEST_F(JournalCommandsTest, AValueChangedAgainIsLeftAndReportedUntilForced) {
  ASSERT_EQ(Run("Install"), "");
  fakes.registry.Set(kUser, "Software\\Game", "Path", "mine");

  ASSERT_EQ(Run("Uninstall"), "");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_NE(desktop.messages[0].find("HKEY_CURRENT_USER\\Software\\Game\\Path (changed since it was written)"),
            std::string::npos);
  EXPECT_EQ(fakes.registry.Get(kUser, "Software\\Game", "Path"), "mine");
  // The other changes were undone all the same.
  EXPECT_TRUE(fakes.registry.HasKey(kUser, "Software\\Game\\Mods\\Inner"));
  EXPECT_FALSE(fakes.registry.HasKey(kUser, "Software\\Game\\New"));
  EXPECT_TRUE(std::filesystem::exists(dir / "install.log"));

  ASSERT_EQ(Run("Force"), "");
  EXPECT_EQ(fakes.registry.Text(), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "install.log"));
}

// A registry that cannot note its changes makes a journalled write fail
// before anything is written, rather than change it unrecorded.
class TRegistryWithoutNotes : public TMemoryRegistry {
 public:
  using TMemoryRegistry::TMemoryRegistry;
  TRegistryNote NoteValueWrite(const std::string& keyPath, const std::string& valueName,
                               const std::string& newValue) override {
    return TRegistry::NoteValueWrite(keyPath, valueName, newValue);
  }
};

class TServicesWithoutNotes : public TFakeSystemServices {
 public:
  std::unique_ptr<TRegistry> OpenRegistry() override { return std::make_unique<TRegistryWithoutNotes>(registry); }
};

TEST_F(JournalCommandsTest, AWriteThatCannotBeRecordedIsNotMade) {
  TServicesWithoutNotes withoutNotes;
  withoutNotes.registry.store = TRegistryStore::Parse(fakes.registry.Text());
  services = &withoutNotes;
  Load(
      "[Install]\n"
      "SET _JOURNAL install.log\n"
      "REGWRITE new HKEY_CURRENT_USER\\Software\\Game\\Path\n");
  EXPECT_EQ(Run("Install"),
            "Chyba na radku 3 - this registry cannot record its changes in an install journal");
  EXPECT_EQ(withoutNotes.registry.Get(kUser, "Software\\Game", "Path"), "C:\\Game");
}

}  // namespace

// The shared table of registry undo cases on the in-memory registry, which
// is the store under the program's own notes and undo rule.
TEST(RegistryUndoCasesTest, OnTheInMemoryRegistry) {
  TFakeSystemServices fakes;
  registry_cases::RunAll([&] { return fakes.OpenRegistry(); }, "Software\\Cases");
}
