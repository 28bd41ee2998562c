// The registry store file: where it lives, how it is read, and that no
// change is lost to a crash, a second writer or a damaged file.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/ScriptError.h"
#include "os/RegistryStore.h"
#include "os/Registry.h"
#include "support/EnvironmentVariable.h"
#include "support/RegistryUndoCases.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Uses a fresh registry for each write, so every call reads and replaces the store on its own; the
// ASSERT returns only from this helper.
void WriteValue(TRegistryRoot root, const std::string& key, const std::string& name, const std::string& value) {
  std::unique_ptr<TRegistry> registry = OpenSystemRegistry();
  registry->SelectRoot(root);
  ASSERT_TRUE(registry->OpenKey(key));
  registry->WriteString(name, value);
}

// The value's text, or "(no key)".
std::string ReadValue(TRegistryRoot root, const std::string& key, const std::string& name) {
  // OpenKeyReadOnly loads the store at that moment, so each read sees the file as it is at the
  // call.
  std::unique_ptr<TRegistry> registry = OpenSystemRegistry();
  registry->SelectRoot(root);
  if (!registry->OpenKeyReadOnly(key)) return "(no key)";
  return registry->ReadString(name);
}

// Files a writer filled beside the store before moving one into place.
std::vector<std::string> TempFilesIn(const fs::path& folder) {
  std::vector<std::string> found;
  // rfind at position 0 is a starts-with test for the writer's partial-file prefix.
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(".registry.reg.partial", 0) == 0) found.push_back(e.path().filename());
  return found;
}

class RegistryFileTest : public ::testing::Test {
 protected:
  void SetUp() override { storeVariable.Set(store); }

  TTempFolder temp;
  fs::path dir = temp.Path();
  // The store's folder does not exist at first, so writes must create it.
  fs::path store = dir / "store" / "registry.reg";
  TEnvironmentVariable storeVariable{"SETUP_REGISTRY_FILE"};
};

}  // namespace

TEST_F(RegistryFileTest, TheStoreLivesWhereTheEnvironmentSays) {
  TEnvironmentVariable xdg("XDG_DATA_HOME");
  TEnvironmentVariable home("HOME");
  // With the variable unset, an absolute XDG_DATA_HOME decides the place.
  storeVariable.Unset();
  xdg.Set((dir / "data").string());
  WriteValue(TRegistryRoot::CurrentUser, "A", "v", "xdg");
  EXPECT_TRUE(fs::exists(dir / "data" / "addon-setup" / "registry.reg"));

  // A relative XDG_DATA_HOME is ignored, and the place falls back to HOME's .local/share.
  xdg.Set("relative/is/ignored");
  home.Set((dir / "home").string());
  WriteValue(TRegistryRoot::CurrentUser, "A", "v", "home");
  EXPECT_NE(ReadFile(dir / "home" / ".local" / "share" / "addon-setup" / "registry.reg").find("\"v\"=\"home\""),
            std::string::npos);

  // The named file wins; a link to it stays a link and its target changes.
  fs::create_directories(dir / "elsewhere");
  WriteFile(dir / "elsewhere" / "target.reg", "REGEDIT4\r\n");
  // The named store is a symlink, so the write must replace its target, not the link.
  fs::create_symlink(dir / "elsewhere" / "target.reg", dir / "link.reg");
  storeVariable.Set((dir / "link.reg").string());
  WriteValue(TRegistryRoot::CurrentUser, "A", "v", "named");
  EXPECT_TRUE(fs::is_symlink(dir / "link.reg"));
  EXPECT_NE(ReadFile(dir / "elsewhere" / "target.reg").find("\"v\"=\"named\""), std::string::npos);
}

TEST_F(RegistryFileTest, StringsReadBackAndOtherKindsAreRefused) {
  // With no store the root opens with nothing in it, and a missing key does not open.
  EXPECT_EQ(ReadValue(TRegistryRoot::CurrentUser, "", "anything"), "");  // no store: the root opens, empty
  EXPECT_EQ(ReadValue(TRegistryRoot::CurrentUser, "Missing", ""), "(no key)");
  EXPECT_FALSE(fs::exists(store));  // reading creates nothing

  WriteValue(TRegistryRoot::LocalMachine, "Software\\Game", "Path", "  C:\\Hry\\\"x\" \xE8\xFA ");
  fs::create_directories(store.parent_path());
  std::string text = ReadFile(store);
  // Values of other kinds are appended as raw text beside the string the registry wrote.
  text +=
      "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
      "\"Num\"=dword:0000002a\r\n"
      "\"Exp\"=hex(2):25,41,25,00\r\n"
      "\"Cut\"=hex(1):61,62,00,63,00\r\n"
      "\"NoData\"=hex:\r\n"
      "\"Bin\"=hex:01\r\n";
  WriteFile(store, text);
  const TRegistryRoot lm = TRegistryRoot::LocalMachine;
  // Key and value names match in any case, and the written string comes back with its blanks,
  // quotes and backslashes.
  EXPECT_EQ(ReadValue(lm, "SOFTWARE\\game", "path"), "  C:\\Hry\\\"x\" \xE8\xFA ");
  EXPECT_EQ(ReadValue(TRegistryRoot::CurrentUser, "Software\\Game", "Path"), "(no key)");
  EXPECT_EQ(ReadValue(lm, "Software\\Other", "Exp"), "%A%");
  // A string with an embedded NUL is read up to that NUL; a value with no data reads as empty,
  // like a missing one.
  EXPECT_EQ(ReadValue(lm, "Software\\Other", "Cut"), "ab");
  EXPECT_EQ(ReadValue(lm, "Software\\Other", "NoData"), "");
  EXPECT_EQ(ReadValue(lm, "Software\\Other", "Missing"), "");
  // dword and binary values are refused with the same data-type error.
  for (const char* name : {"Num", "Bin"}) {
    try {
      ReadValue(lm, "Software\\Other", name);
      ADD_FAILURE() << name << " read as a string";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Message(), std::string("Invalid data type for '") + name + "'");
    }
  }
  // Writing replaces a value of another kind with a string.
  WriteValue(lm, "Software\\Other", "Num", "now text");
  EXPECT_EQ(ReadValue(lm, "Software\\Other", "Num"), "now text");
}

TEST_F(RegistryFileTest, ADamagedStoreIsReportedAndNeverOverwritten) {
  fs::create_directories(store.parent_path());
  const std::string damaged = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software]\r\n\"Path\"=\"C:\\Games\"\r\n";
  WriteFile(store, damaged);
  const std::string expected = "Registry store " + store.string() +
                               " is damaged (line 3: a backslash inside quotes must be written \\\\) and was left "
                               "unchanged";
  std::unique_ptr<TRegistry> registry = OpenSystemRegistry();
  try {
    // Reading a damaged store raises at once, with the store path and the parser's line in the
    // message.
    registry->OpenKeyReadOnly("Software");
    ADD_FAILURE() << "read a damaged store";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Message(), expected);
  }
  // OpenKey reads nothing, so it still succeeds; the write and the delete then raise, the file
  // keeps its bytes and no partial file is left.
  ASSERT_TRUE(registry->OpenKey("Software"));
  EXPECT_THROW(registry->WriteString("Other", "x"), ScriptError);
  EXPECT_THROW(registry->DeleteKey("Software"), ScriptError);
  EXPECT_EQ(ReadFile(store), damaged);
  EXPECT_TRUE(TempFilesIn(store.parent_path()).empty());
}

TEST_F(RegistryFileTest, AWriteThatCannotBeStoredIsReported) {
  WriteFile(dir / "plainfile", "x");
  // The store would have to sit inside a regular file, so its folder cannot be created.
  storeVariable.Set((dir / "plainfile" / "registry.reg").string());
  std::unique_ptr<TRegistry> registry = OpenSystemRegistry();
  ASSERT_TRUE(registry->OpenKey("Software"));
  try {
    registry->WriteString("Path", "x");
    ADD_FAILURE() << "a write to an impossible place succeeded";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Message(), "Failed to set data for 'Path'");
  }
  // A value name the text form cannot hold is refused, not written half.
  storeVariable.Set(store.string());
  ASSERT_TRUE(registry->OpenKey("Software"));
  // A name holding a line break is refused before any file is made, and an empty name inside a key
  // path does not open.
  EXPECT_THROW(registry->WriteString("two\nlines", "x"), ScriptError);
  EXPECT_FALSE(fs::exists(store));
  EXPECT_FALSE(registry->OpenKey("a\\\\b"));
}

TEST_F(RegistryFileTest, AWriterKilledMidWriteLeavesTheOldStoreWhole) {
  WriteValue(TRegistryRoot::CurrentUser, "Software\\Game", "Before", "kept");
  const std::string before = ReadFile(store);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file size limit kills the writer (SIGXFSZ) part-way through its new store.
    rlimit limit = {before.size() + 100, before.size() + 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    try {
      WriteValue(TRegistryRoot::CurrentUser, "Software\\Game", "Big", std::string(200000, 'x'));
    } catch (...) {
    }
    // Reaching _exit means no kill happened, which the parent's WIFSIGNALED check reports.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not killed";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

  // The old store is untouched because the new one is only moved into place once complete.
  EXPECT_EQ(ReadFile(store), before);
  // The dead writer's part-written file has no name where the system gives
  // unnamed files; elsewhere it is left under a partial name.
  EXPECT_LE(TempFilesIn(store.parent_path()).size(), 1u);
  // The lock died with the writer; the next writer clears the leftover.
  WriteValue(TRegistryRoot::CurrentUser, "Software\\Game", "After", "added");
  // The new write kept the old value and did not bring back the killed writer's value.
  EXPECT_EQ(ReadValue(TRegistryRoot::CurrentUser, "Software\\Game", "Before"), "kept");
  EXPECT_EQ(ReadValue(TRegistryRoot::CurrentUser, "Software\\Game", "After"), "added");
  EXPECT_EQ(ReadValue(TRegistryRoot::CurrentUser, "Software\\Game", "Big"), "");
  EXPECT_TRUE(TempFilesIn(store.parent_path()).empty());
}

TEST_F(RegistryFileTest, WritersRunningAtOnceLoseNothing) {
  // Three forked writers each add 40 distinct values to one key; the store lock serialises each
  // read-change-replace, so all 120 must survive.
  constexpr int kWriters = 3;
  constexpr int kValuesEach = 40;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failures = 0;
      for (int i = 0; i < kValuesEach; ++i) {
        try {
          WriteValue(TRegistryRoot::CurrentUser, "Software\\Shared", "w" + std::to_string(w) + "-" + std::to_string(i),
                     std::to_string(i));
        } catch (...) {
          ++failures;
        }
      }
      // A child exits with 1 if any of its writes raised.
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TRegistryStore result = TRegistryStore::Parse(ReadFile(store));
  const TRegistryKey* shared = result.FindKey(TRegistryRoot::CurrentUser, "Software\\Shared");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->Values().size(), static_cast<size_t>(kWriters * kValuesEach));
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kValuesEach; ++i)
      EXPECT_NE(shared->FindValue("w" + std::to_string(w) + "-" + std::to_string(i)), nullptr) << w << "-" << i;
}

TEST_F(RegistryFileTest, DeletingReportsWhetherAKeyWentAndNeverTakesTheRoot) {
  WriteValue(TRegistryRoot::CurrentUser, "Software\\Game\\Sub", "a", "1");
  WriteValue(TRegistryRoot::CurrentUser, "Top", "b", "2");
  std::unique_ptr<TRegistry> registry = OpenSystemRegistry();
  // Neither an empty path nor a lone backslash deletes the root; a missing key reports false, and
  // names match in any case.
  EXPECT_FALSE(registry->DeleteKey(""));
  EXPECT_FALSE(registry->DeleteKey("\\"));
  EXPECT_FALSE(registry->DeleteKey("Software\\Missing"));
  EXPECT_TRUE(registry->DeleteKey("software\\GAME"));
  EXPECT_EQ(ReadValue(TRegistryRoot::CurrentUser, "Software\\Game\\Sub", "a"), "(no key)");
  EXPECT_EQ(ReadValue(TRegistryRoot::CurrentUser, "Top", "b"), "2");
}

// The shared table of registry undo cases on the store file.
TEST_F(RegistryFileTest, TheSharedUndoCasesOnTheStore) {
  // The shared cases get a factory, so they can open new registry objects as they need, all under
  // Software\Cases.
  registry_cases::RunAll([] { return OpenSystemRegistry(); }, "Software\\Cases");
}
