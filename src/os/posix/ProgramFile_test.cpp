#include "os/ProgramFile.h"

#include <gtest/gtest.h>

#include "os/FileSystem.h"

namespace {

// The folder of the running program holds the program file itself.
TEST(StartupTest, ProgramFolderHoldsTheRunningProgram) {
  std::string folder = osys::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(fsys::FileExists(folder + "/unit_tests"));
}

}  // namespace
