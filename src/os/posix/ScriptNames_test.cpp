#include <gtest/gtest.h>

#include "base/ScriptError.h"
#include "os/FileSystem.h"

namespace {

// POSIX keeps no short names: a name the code page holds comes exact, one
// it cannot hold is refused with the folder named, never narrowed with "?".
TEST(ScriptNamesTest, NativeNamesComeExactOrAreRefused) {
  EXPECT_EQ(fsys::ScriptNameOfNative("/home/hr\xC3\xA1\xC4\x8D/Hra"), "/home/hr\xE1\xE8/Hra");  // hráč
  try {
    std::string name = fsys::ScriptNameOfNative("/home/\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B/Hra/game");  // Игры
    FAIL() << "got " << name;
  } catch (const ScriptError& e) {
    EXPECT_NE(e.Message().find("The folder /home/????"), std::string::npos) << e.Message();
    EXPECT_EQ(e.Message().find("/Hra"), std::string::npos) << "names the first folder it cannot hold: " << e.Message();
  }
}

}  // namespace
