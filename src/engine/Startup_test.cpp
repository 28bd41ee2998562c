#include "engine/Startup.h"

#include <gtest/gtest.h>

#include "os/FileSystem.h"
#include "support/TempFolder.h"
#include "support/TlkTables.h"

namespace {

// The windowed program finds the add-on beside itself when started elsewhere.
TEST(StartupTest, WindowedProgramFallsBackToItsOwnFolder) {
  TTempFolder folder;
  const std::string own = "/opt/addon";
  EXPECT_EQ(WindowedStartArguments({"given", "ignored"}, own), std::vector<std::string>{"given"});
  EXPECT_EQ(WindowedStartArguments({}, own), std::vector<std::string>{own});
  EXPECT_EQ(WindowedStartArguments({}, ""), std::vector<std::string>{});
  tlktest::WriteFile("rules.TXT", "[Init]\r\n");  // found without regard to case, as the loader finds it
  EXPECT_EQ(WindowedStartArguments({}, own), std::vector<std::string>{});
}

}  // namespace
