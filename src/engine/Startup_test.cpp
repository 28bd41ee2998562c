#include "engine/Startup.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/ProgramFile.h"
#include "tlk/TlkTestSupport.h"

namespace {

// The windowed program finds the add-on beside itself when started elsewhere.
TEST(StartupTest, WindowedProgramFallsBackToItsOwnFolder) {
  tlktest::TTempFolder folder;
  const std::string own = "/opt/addon";
  EXPECT_EQ(WindowedStartArguments({"given", "ignored"}, own), std::vector<std::string>{"given"});
  EXPECT_EQ(WindowedStartArguments({}, own), std::vector<std::string>{own});
  EXPECT_EQ(WindowedStartArguments({}, ""), std::vector<std::string>{});
  tlktest::WriteFile("rules.TXT", "[Init]\r\n");  // found without regard to case, as the loader finds it
  EXPECT_EQ(WindowedStartArguments({}, own), std::vector<std::string>{});
}

// The folder of the running program holds the program file itself.
TEST(StartupTest, ProgramFolderHoldsTheRunningProgram) {
  std::string folder = osys::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(fsys::FileExists(folder + "/unit_tests"));
}

}  // namespace
