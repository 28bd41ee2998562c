#include "os/win32/ScriptNames.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "base/ScriptError.h"
#include "os/FileSystem.h"
#include "os/win32/WideText.h"
#include "support/TempFolder.h"

namespace {

// The short name the system keeps for a file or folder's last component.
std::string ShortNameOf(const std::filesystem::path& path) {
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW(path.c_str(), &data);
  EXPECT_NE(find, INVALID_HANDLE_VALUE) << path;
  if (find == INVALID_HANDLE_VALUE) return "";
  ::FindClose(find);
  return win32::Narrow(data.cAlternateFileName);
}

std::string Script(const std::filesystem::path& native) { return fsys::ScriptNameOfNative(win32::Utf8FromWide(native.wstring())); }

// A player's folder in Cyrillic: the name the scripts get is the short form
// of that one component, and a copy into it lands in the real folder.
TEST(ScriptNamesTest, NamesTheCodePageCannotHoldComeByTheirShortForm) {
  TTempFolder temp;
  const std::filesystem::path games = temp.Path() / L"\u0418\u0433\u0440\u044B";  // Игры
  std::filesystem::create_directories(games / L"Hra");
  std::ofstream(games / L"Hra" / L"game.exe") << "MZ";
  std::ofstream(temp.Path() / L"data.txt") << "data";

  const std::string shortName = ShortNameOf(games);
  ASSERT_FALSE(shortName.empty()) << "the volume keeps no short names";
  const std::string base = Script(temp.Path());
  EXPECT_EQ(Script(games / L"Hra" / L"game.exe"), base + "\\" + shortName + "\\Hra\\game.exe");
  EXPECT_EQ(Script(games / L"Hra" / L"game.exe").find('?'), std::string::npos);

  // The short name names the same folder: the copy lands in Игры\Hra.
  ASSERT_EQ(fsys::CopyFileData("data.txt", Script(games / L"Hra") + "\\data.txt"), fsys::CopyResult::kCopied);
  EXPECT_TRUE(std::filesystem::exists(games / L"Hra" / L"data.txt"));

  // A search finds it by the same short name, never by a name with "?".
  bool found = false;
  for (const fsys::FoundEntry& entry : fsys::FindEntries(base + "\\*")) {
    EXPECT_EQ(entry.name.find('?'), std::string::npos) << entry.name;
    found = found || entry.name == shortName;
  }
  EXPECT_TRUE(found) << "the search lacks " << shortName;
}

TEST(ScriptNamesTest, NamesTheCodePageHoldsStayExact) {
  TTempFolder temp;
  const std::filesystem::path czech = temp.Path() / L"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD";  // Příliš žluťoučký
  std::filesystem::create_directories(czech);
  EXPECT_EQ(Script(czech), Script(temp.Path()) + "\\P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD");
}

// Where no short name is (the name does not exist yet, or the volume keeps
// none), the error names the folder and says what to do; no name with "?"
// ever reaches a command.
TEST(ScriptNamesTest, ANameWithoutShortFormIsAClearError) {
  TTempFolder temp;
  const std::filesystem::path missing = temp.Path() / L"\u4E2D\u6587" / L"file.txt";
  try {
    std::string name = Script(missing);
    FAIL() << "got " << name;
  } catch (const ScriptError& e) {
    EXPECT_NE(e.Message().find("The folder "), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("??"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("Rename it"), std::string::npos) << e.Message();
  }
}

}  // namespace
