#include "engine/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/ScriptError.h"
#include "os/FileSystem.h"
#include "support/TempFolder.h"
#include "support/TlkTables.h"

namespace {

// Where a program finds its add-on: the argument, the current folder, its own
// folder (a shortcut started it elsewhere), or nowhere (the installer was
// taken out of its archive alone). "own" is the program's folder, relative to
// the current one; "-" stands for a program that looks nowhere else.
TEST(StartupTest, AddonFolderComesFromArgumentCurrentFolderOrProgramFolder) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* programFolder;
    bool rulesHere, rulesInOwn;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"an argument wins, only the first counts", {"given", "ignored"}, "own", false, false, {"given"}},
      {"Rules.txt here: the current folder", {}, "own", true, true, {}},
      {"none here, one beside the program", {}, "own", false, true, {"own"}},
      {"a folder given with its separator", {}, "own/", false, true, {"own/"}},
      {"a program that looks nowhere else", {}, "", false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTempFolder folder;
    std::filesystem::create_directory("own");
    if (c.rulesHere) tlktest::WriteFile("rules.TXT", "[Init]\r\n");  // found without regard to case
    if (c.rulesInOwn) tlktest::WriteFile("own/Rules.txt", "[Init]\r\n");
    EXPECT_EQ(AddonStartArguments(c.args, c.programFolder), c.expected);
  }
}

TEST(StartupTest, NoRulesAnywhereSaysToUnpackTheAddonAndNamesTheFolder) {
  TTempFolder folder;
  std::filesystem::create_directory("lonely");
  tlktest::WriteFile("lonely/setup.exe", "MZ");
  try {
    AddonStartArguments({}, "lonely");
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_NE(e.Message().find("folder lonely."), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("Unpack the whole add-on"), std::string::npos) << e.Message();
  }
}

}  // namespace
