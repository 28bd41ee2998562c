// The install journal on the system's own files and registry: the commands
// record into it, UNDO and _ROLLBACK put back the files and the registry
// exactly.

#include <algorithm>
#include <map>
#include <sstream>

#include "journal/JournalRecord.h"
#include "support/FileFacts.h"
#include "support/ScriptFixture.h"
#include "support/TestRegistry.h"

namespace fs = std::filesystem;

namespace {

// Everything undo must put back: each entry's kind, content and date.
struct TEntryState {
  bool folder;
  std::string content;
  int64_t modifiedNs;
  bool operator==(const TEntryState&) const = default;
};
using TFolderState = std::map<std::string, TEntryState>;

void PrintTo(const TEntryState& e, std::ostream* out) {
  *out << (e.folder ? "folder" : "[" + e.content + "]") << " " << e.modifiedNs;
}

class JournalTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    services = &real;
    registry = std::make_unique<TTestRegistry>(dir);
    fs::create_directories("game/data");
    WriteFile("game/dialog.tlk", "original talk table");
    WriteFile("game/data/keep.txt", "keep");
    WriteFile("game/data/old.txt", "old");
    fs::create_directory("game/empty");
    WriteFile("addon.txt", "add-on file");
    WriteFile("patch.txt", ">1\nPatched text");
    registry->SetText(TRegistryRoot::CurrentUser, "Software\\Game", "Path", "C:\\Game");
    registry->SetText(TRegistryRoot::CurrentUser, "Software\\Game", "Lang", "cz");
    registry->Set(TRegistryRoot::CurrentUser, "Software\\Game\\Mods", {"Old", kRegDword, std::string("\1\0\0\0", 4)});
    registry->SetText(TRegistryRoot::CurrentUser, "Software\\Other", "", "x");
    // Dates the install cannot reproduce by chance.
    for (const char* name : {"game/dialog.tlk", "game/data/keep.txt", "game/data/old.txt"})
      fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(50));
  }

  static TFolderState State(const fs::path& root) {
    TFolderState state;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      bool folder = e.is_directory();
      // A folder's own date changes with every entry made in it; its entries are compared instead.
      state[fs::relative(e.path(), root).generic_string()] = {folder, folder ? "" : ReadFile(e.path()),
                                                               folder ? 0 : ModifiedTimeOf(e.path())};
    }
    return state;
  }
  static std::string ReadFile(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Registry() { return registry->State(); }
  // A name in the test's folder as the journal and its messages give it.
  std::string Native(const std::string& name) { return (dir / fs::path(name).make_preferred()).string(); }

  // An install that touches every kind of change the journal records; its
  // registry keys below the test registry's own.
  std::string Install() const {
    std::string script = kInstall;
    for (size_t at = 0; (at = script.find("\\Software\\", at)) != std::string::npos; at += 1 + registry->Software().size())
      script.replace(at + 1, 8, registry->Software());
    return script;
  }
  static constexpr const char* kInstall =
      "[Install]\n"
      "SET _JOURNAL install.log\n"
      "MKDIR game\\override\n"
      "CP addon.txt game\\override\\new.txt\n"
      "CP addon.txt game\\DATA\\old.txt\n"
      "RM game\\data\\keep.txt\n"
      "MV game\\override\\new.txt game\\override\\moved.txt\n"
      "SET D 1.2.2003 4:05:06\n"
      "SETFILEDATE D game\\dialog.tlk\n"
      "PATCH2TLK patch.txt game\\dialog.tlk\n"
      "RMDIR game\\empty\n"
      "REGWRITE new HKEY_CURRENT_USER\\Software\\Game\\Path\n"
      "REGWRITE 1 HKEY_CURRENT_USER\\Software\\Game\\New\\Deep\\Value\n"
      "REGWRITE v HKEY_LOCAL_MACHINE\\Software\\Fresh\\Value\n"
      "REGDELETEKEY HKEY_CURRENT_USER\\Software\\Game\\Mods\n"
      "SET _CMD_PARAMS\n"
      "[Uninstall]\n"
      "UNDO install.log\n"
      "[Force]\n"
      "UNDO install.log FORCE\n";

  TRealSystemServices real;
  std::unique_ptr<TTestRegistry> registry;
};

}  // namespace

TEST_F(JournalTest, UndoPutsBackFilesFoldersDatesAndTheRegistryExactly) {
  const TFolderState before = State("game");
  const std::string registryBefore = Registry();
  const std::string talkTable = FileIdOf("game/dialog.tlk");

  Load(Install());
  ASSERT_EQ(Run("Install"), "");
  ASSERT_NE(State("game"), before);
  ASSERT_NE(Registry(), registryBefore);
  EXPECT_TRUE(fs::exists("install.log"));
  // The replaced talk table is kept by a link, not a copy.
  bool linkedBackup = false;
  for (const auto& e : fs::directory_iterator("install.log.backup"))
    linkedBackup = linkedBackup || FileIdOf(e.path()) == talkTable;
  EXPECT_TRUE(linkedBackup);

  ASSERT_EQ(Run("Uninstall"), "");
  EXPECT_EQ(State("game"), before);
  EXPECT_EQ(Registry(), registryBefore);
  EXPECT_FALSE(fs::exists("install.log"));
  EXPECT_FALSE(fs::exists("install.log.backup"));
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(JournalTest, AFileWrittenThroughASymbolicLinkGetsItsOldContentBack) {
  ASSERT_TRUE(MakeSymbolicLink("data/old.txt", "game/link.txt"));
  // Wine reports a link made and then finds none.
  if (!IsSymbolicLink("game/link.txt")) GTEST_SKIP() << "this system makes no symbolic link a program can use";
  const TFolderState before = State("game");
  Load("[S]\nSET _JOURNAL install.log\nCP addon.txt game\\link.txt\n[U]\nUNDO install.log\n");
  ASSERT_EQ(Run("S"), "");
#ifdef _WIN32
  // Windows' file layer replaces the link itself.
  ASSERT_EQ(ReadFile("game/link.txt"), "add-on file");
  ASSERT_FALSE(IsSymbolicLink("game/link.txt"));
#else
  ASSERT_EQ(ReadFile("game/data/old.txt"), "add-on file");
#endif
  ASSERT_EQ(Run("U"), "");
  EXPECT_EQ(State("game"), before);
  EXPECT_TRUE(IsSymbolicLink("game/link.txt"));
}

TEST_F(JournalTest, WithoutAJournalNothingIsRecordedAndUndoOfAMissingJournalSaysThereIsNothingToUndo) {
  Load("[S]\nMKDIR game\\override\nCP addon.txt game\\override\\a.txt\n[U]\nUNDO install.log\n");
  ASSERT_EQ(Run("S"), "");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected{"addon.txt", "game", "patch.txt"};
  for (const std::string& own : registry->OwnFiles()) expected.push_back(own);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  // The uninstall button clicked twice: no error, a plain message.
  EXPECT_EQ(Run("U"), "");
  EXPECT_EQ(desktop.messages, std::vector<std::string>{"There is nothing to undo: the journal " + Native("install.log") +
                                                       " does not exist (it was undone already, or nothing was "
                                                       "installed with it)."});
}

TEST_F(JournalTest, ChangesMadeAgainAfterTheInstallAreLeftAndReportedUntilForced) {
  const TFolderState before = State("game");
  const std::string registryBefore = Registry();
  Load(Install());
  ASSERT_EQ(Run("Install"), "");
  // Another add-on patches the talk table again and rewrites the registry value.
  WriteFile("game/dialog.tlk", "patched by another add-on");
  registry->SetText(TRegistryRoot::CurrentUser, "Software\\Game", "Path", "mine");

  ASSERT_EQ(Run("Uninstall"), "");
  ASSERT_EQ(desktop.messages.size(), 1u);
  const std::string& message = desktop.messages[0];
  EXPECT_NE(message.find(Native("game/dialog.tlk") + " (changed since it was installed)"), std::string::npos)
      << message;
  EXPECT_NE(message.find("HKEY_CURRENT_USER\\" + registry->Software() + "\\Game\\Path (changed since it was written)"),
            std::string::npos)
      << message;
  EXPECT_EQ(ReadFile("game/dialog.tlk"), "patched by another add-on");
  std::unique_ptr<TRegistry> reader = OpenSystemRegistry();
  ASSERT_TRUE(reader->OpenKeyReadOnly(registry->Software() + "\\Game"));
  EXPECT_EQ(reader->ReadString("Path"), "mine");
  // Everything else is back; the journal keeps only what was left.
  EXPECT_FALSE(fs::exists("game/override"));
  EXPECT_EQ(ReadFile("game/data/keep.txt"), "keep");
  std::string journal = ReadFile("install.log");
  EXPECT_EQ(journal.find("mkdir"), std::string::npos) << journal;
  EXPECT_NE(journal.find(" write "), std::string::npos) << journal;

  ASSERT_EQ(Run("Force"), "");
  EXPECT_EQ(State("game"), before);
  EXPECT_EQ(Registry(), registryBefore);
  EXPECT_FALSE(fs::exists("install.log"));
  EXPECT_FALSE(fs::exists("install.log.backup"));
}

TEST_F(JournalTest, ADamagedJournalIsRefusedBeforeAnythingIsUndone) {
  // (The journal is damaged by hand once the install has stopped recording.)
  Load(Install() + "[Stop]\nSET _JOURNAL\n");
  ASSERT_EQ(Run("Install"), "");
  ASSERT_EQ(Run("Stop"), "");
  const TFolderState installed = State("game");
  const std::string journal = ReadFile("install.log");
  const struct {
    std::string text;
    std::string error;
  } damaged[] = {
      {std::string(journal).replace(journal.find("override"), 8, "OVERRIDE"),
       "line 2: the line was changed, or a line before it was removed"},
      {std::string(journal).replace(journal.find("override"), 8, "OVERRIDE").substr(0, journal.size() - 3),
       "line 2: the line was changed, or a line before it was removed"},
  };
  for (const auto& d : damaged) {
    WriteFile("install.log", d.text);
    EXPECT_EQ(Run("Uninstall"), "Chyba na radku 18 - Journal " + Native("install.log") + " is damaged (" +
                                    d.error + "); nothing was undone");
    EXPECT_EQ(State("game"), installed);
    EXPECT_EQ(ReadFile("install.log"), d.text);
  }
}

TEST_F(JournalTest, AJournalCutShortByACrashIsUndoneTheSame) {
  const TFolderState before = State("game");
  Load("[S]\nSET _JOURNAL install.log\nMKDIR game\\override\nCP addon.txt game\\override\\a.txt\n"
       "CP addon.txt game\\dialog.tlk\nSET _JOURNAL\n[U]\nUNDO install.log\n");
  ASSERT_EQ(Run("S"), "");
  // The run died after writing the copies but before recording that they were complete.
  std::string journal = ReadFile("install.log");
  std::string check = journal::kFirstCheck, rechained;
  std::vector<TJournalRecord> records = journal::ParseJournal(journal, check);
  check = journal::kFirstCheck;
  for (const TJournalRecord& r : records)
    if (r.verb != "wrote") rechained += journal::FormatLine(r, check, check);
  WriteFile("install.log", rechained);

  ASSERT_EQ(Run("U"), "");
  EXPECT_EQ(State("game"), before);
  EXPECT_FALSE(fs::exists("install.log"));
}

TEST_F(JournalTest, RollbackUndoesTheFailedSectionOnlyAndSaysSo) {
  Load("[Init]\nSET _JOURNAL install.log\nMKDIR game\\first\n"
       "[Install]\nSET _ROLLBACK yes\nMKDIR game\\second\nCP addon.txt game\\dialog.tlk\nDOSECTION Inner\n"
       "[Inner]\nCP addon.txt game\\second\\a.txt\nERROR Boom\n"
       "[Plain]\nSET _ROLLBACK no\nMKDIR game\\third\nERROR Boom\n"
       "[Again]\nSET _ROLLBACK yes\nMKDIR game\\fourth\nUNDO install.log\nMKDIR game\\fifth\nERROR Boom\n");
  ASSERT_EQ(Run("Init"), "");
  const TFolderState afterInit = State("game");

  EXPECT_EQ(Run("Install"),
            "Chyba na radku 11 - Chyba na radku 11 - Boom\r\nThe changes made by this section were undone.");
  EXPECT_EQ(State("game"), afterInit);
  EXPECT_TRUE(fs::is_directory("game/first"));

  EXPECT_EQ(Run("Plain"), "Chyba na radku 15 - Boom");
  EXPECT_TRUE(fs::is_directory("game/third"));

  // UNDO of the journal in the failing section: the rollback takes what came after it.
  EXPECT_EQ(Run("Again"), "Chyba na radku 21 - Boom\r\nThe changes made by this section were undone.");
  for (const char* gone : {"game/first", "game/third", "game/fourth", "game/fifth"}) EXPECT_FALSE(fs::exists(gone)) << gone;
  EXPECT_FALSE(fs::exists("install.log"));
}

TEST_F(JournalTest, UndoingTheFirstOfTwoAddOnsKeepsEverythingOfTheSecond) {
  WriteFile("patch2.txt", ">1\nSecond add-on");
  Load("[A]\nSET _JOURNAL a.log\nMKDIR game\\override\nCP addon.txt game\\override\\a.txt\n"
       "PATCH2TLK patch.txt game\\dialog.tlk\n"
       "[B]\nSET _JOURNAL b.log\nCP addon.txt game\\override\\b.txt\nPATCH2TLK patch2.txt game\\dialog.tlk\n"
       "[UndoA]\nUNDO a.log\n");
  ASSERT_EQ(Run("A"), "");
  ASSERT_EQ(Run("B"), "");
  const std::string secondTable = ReadFile("game/dialog.tlk");

  ASSERT_EQ(Run("UndoA"), "");
  EXPECT_FALSE(fs::exists("game/override/a.txt"));
  EXPECT_EQ(ReadFile("game/override/b.txt"), "add-on file");
  EXPECT_EQ(ReadFile("game/dialog.tlk"), secondTable);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_NE(desktop.messages[0].find(Native("game/dialog.tlk") + " (changed since it was installed)"), std::string::npos);
  EXPECT_NE(desktop.messages[0].find(Native("game/override") + " (folder is not empty)"), std::string::npos);
  EXPECT_TRUE(fs::exists("b.log"));
}

// A full disk or a power cut can leave the last record without its line
// end. Each record reaches the system before its change starts, so the torn
// one announced nothing that happened: undo drops it, says so, and undoes the
// rest; a run that continues the journal cuts it away first.
TEST_F(JournalTest, AJournalWithATornLastLineIsUndoneCompletely) {
  const TFolderState before = State("game");
  const std::string registryBefore = Registry();
  Load(Install() + "[Stop]\nSET _JOURNAL\n[More]\nSET _JOURNAL install.log\nCP addon.txt game\\more.txt\n");
  const std::string torn = "99 write path=\"" + Native("game/dialog.tlk").substr(0, 5);
  for (bool continued : {false, true}) {
    SCOPED_TRACE(continued ? "continued" : "undone at once");
    ASSERT_EQ(Run("Install"), "");
    ASSERT_EQ(Run("Stop"), "");
    WriteFile("install.log", ReadFile("install.log") + torn);
    if (continued) {
      ASSERT_EQ(Run("More"), "");
      ASSERT_EQ(Run("Stop"), "");
      std::string journal = ReadFile("install.log");
      EXPECT_EQ(journal.find(torn), std::string::npos);
      EXPECT_EQ(journal.back(), '\n');
    }
    desktop.messages.clear();
    ASSERT_EQ(Run("Uninstall"), "");
    EXPECT_EQ(State("game"), before);
    EXPECT_EQ(Registry(), registryBefore);
    EXPECT_FALSE(fs::exists("install.log"));
    EXPECT_FALSE(fs::exists("install.log.backup"));
    if (continued) {
      EXPECT_TRUE(desktop.messages.empty());
    } else {
      ASSERT_EQ(desktop.messages.size(), 1u);
      EXPECT_NE(desktop.messages[0].find("last line was cut short"), std::string::npos) << desktop.messages[0];
    }
  }
}

// Add-on A creates a key, add-on B writes a value into it. Undoing A cannot
// remove the key: it says so and keeps the record, so once B is undone too,
// undoing A again removes it.
TEST_F(JournalTest, AKeyAnotherValueLivesInIsReportedAsLeftAndRemovedOnceItIsFree) {
  const std::string registryBefore = Registry();
  const std::string key = registry->Software() + "\\Shared";
  Load("[A]\nSET _JOURNAL a.log\nREGWRITE 1 HKEY_CURRENT_USER\\" + key + "\\Deep\\A\n"
       "[B]\nSET _JOURNAL b.log\nREGWRITE 2 HKEY_CURRENT_USER\\" + key + "\\Deep\\B\n"
       "[UndoA]\nUNDO a.log\n[UndoB]\nUNDO b.log\n");
  ASSERT_EQ(Run("A"), "");
  ASSERT_EQ(Run("B"), "");
  ASSERT_EQ(Run("UndoA"), "");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_NE(desktop.messages[0].find("HKEY_CURRENT_USER\\" + key + "\\Deep (key kept: another value or key lives in it)"),
            std::string::npos)
      << desktop.messages[0];
  EXPECT_TRUE(fs::exists("a.log"));
  std::unique_ptr<TRegistry> reader = OpenSystemRegistry();
  ASSERT_TRUE(reader->OpenKeyReadOnly(key + "\\Deep"));
  EXPECT_EQ(reader->ReadString("A"), "");
  EXPECT_EQ(reader->ReadString("B"), "2");
  reader.reset();

  ASSERT_EQ(Run("UndoB"), "");
  desktop.messages.clear();
  ASSERT_EQ(Run("UndoA"), "");
  EXPECT_TRUE(desktop.messages.empty()) << desktop.messages[0];
  EXPECT_FALSE(fs::exists("a.log"));
  EXPECT_EQ(Registry(), registryBefore);
}

// What undo trusts of the backup folder: a link planted in its place, or
// another folder put under its name, is refused before anything is undone.
TEST_F(JournalTest, ABackupFolderThatIsALinkOrAnotherFolderIsRefused) {
  Load("[S]\nSET _JOURNAL install.log\nMKDIR game\\override\nCP addon.txt game\\override\\new.txt\n"
       "CP addon.txt game\\dialog.tlk\nSET _JOURNAL\n[U]\nUNDO install.log\n");
  ASSERT_EQ(Run("S"), "");
  const TFolderState installed = State("game");
  fs::create_directory("victim");
  WriteFile("victim/5", "victim's");
  WriteFile("victim/precious.txt", "precious");
  fs::rename("install.log.backup", "kept.backup");

  // A symbolic link to a folder of someone else's.
  if (MakeSymbolicLink(Native("victim"), "install.log.backup") && IsSymbolicLink("install.log.backup")) {
    std::string error = Run("U");
    EXPECT_NE(error.find("that is a link or no folder, not the one the install made; nothing was undone"),
              std::string::npos)
        << error;
    EXPECT_EQ(State("victim"), (TFolderState{{"5", {false, "victim's", ModifiedTimeOf("victim/5")}},
                                             {"precious.txt", {false, "precious", ModifiedTimeOf("victim/precious.txt")}}}));
    fs::remove("install.log.backup");
  }
  // Another folder with a backup of its own making.
  fs::create_directory("install.log.backup");
  for (const auto& e : fs::directory_iterator("kept.backup"))
    WriteFile("install.log.backup/" + e.path().filename().string(), "attacker's");
  std::string error = Run("U");
  EXPECT_NE(error.find("that is not the one the install made; nothing was undone"), std::string::npos) << error;
  EXPECT_EQ(State("game"), installed);
  EXPECT_TRUE(fs::exists("install.log"));
}

// A folder above a recorded file replaced by a link after the install: undo
// works only in the folder the install changed, and touches nothing the link
// leads to, not even when forced.
TEST_F(JournalTest, AFolderReplacedByALinkAfterTheInstallIsLeftAndNothingOutsideIsTouched) {
  Load("[S]\nSET _JOURNAL install.log\nMKDIR game\\override\nCP addon.txt game\\override\\new.txt\n"
       "RM game\\data\\keep.txt\nSET _JOURNAL\n[U]\nUNDO install.log FORCE\n");
  ASSERT_EQ(Run("S"), "");
  fs::create_directories("outside/one");
  fs::create_directories("outside/two");
  WriteFile("outside/one/new.txt", "outside's");
  fs::rename("game/override", "game/override.old");
  fs::rename("game/data", "game/data.old");
  if (!MakeSymbolicLink(Native("outside/one"), "game/override") || !IsSymbolicLink("game/override") ||
      !MakeSymbolicLink(Native("outside/two"), "game/data") || !IsSymbolicLink("game/data"))
    GTEST_SKIP() << "this system makes no symbolic link to a folder a program can use";
  const TFolderState outside = State("outside");

  ASSERT_EQ(Run("U"), "");
  EXPECT_EQ(State("outside"), outside);
  ASSERT_EQ(desktop.messages.size(), 1u);
  const std::string& message = desktop.messages[0];
  for (const char* place : {"game/override/new.txt", "game/data/keep.txt"})
    EXPECT_NE(message.find(Native(place) + " (its folder is not the one the install changed"), std::string::npos)
        << message;
  EXPECT_TRUE(fs::exists("install.log"));
}
