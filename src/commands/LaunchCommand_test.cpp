// EXEC through the script, on a recording shell (the real launcher's own
// tests, through the same command, are in os/posix/ShellLaunch_test.cpp).

#include "support/ScriptFixture.h"

namespace {

class LaunchCommandTest : public ScriptFixture {
 protected:
  std::string Line(const std::string& line) {
    Load("[S]\n" + line);
    return Run("S");
  }
};

}  // namespace

TEST_F(LaunchCommandTest, TheExpandedFileAndParametersGoToTheShell) {
  GlobalParams().SetParam("Dir", "C:\\Hry");
  Load("[S]\nEXEC ${Dir}\\Game Setup.exe\nSET _CMD_PARAMS -x \"${Dir}\\a b\"\nEXEC readme.txt");
  EXPECT_EQ(Run("S"), "");
  using Opened = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(fakes.opened, (Opened{{"C:\\Hry\\Game Setup.exe", ""}, {"readme.txt", "-x \"C:\\Hry\\a b\""}}));
  EXPECT_EQ(Line("EXEC ${Nope}"), "Chyba na radku 2 - " + kUnknownVariable + "Nope");
  EXPECT_EQ(fakes.opened.size(), 2u);  // an error before the shell starts nothing
}

TEST_F(LaunchCommandTest, EachRefusalOfTheShellHasItsMessageWithTheNameAsWritten) {
  const struct {
    int result;
    std::string message;  // "" for no error
  } cases[] = {
      {shell::kFileNotFound, "Soubor nenalezen (game.exe)"},
      {shell::kPathNotFound, "Cesta nenalezena (game.exe)"},
      {shell::kDdeBusy, "DDE obsazeno (game.exe)"},
      {shell::kNoAssociation, "Se souborem nebyl asociov\xE1n \x9E\xE1" "dn\xFD program (game.exe)"},
      {shell::kLibraryNotFound, "nebyla nalezena dynamick\xE1 knihovna (game.exe)"},
      {shell::kAccepted, ""},
      {shell::kAccepted + 10, ""},
  };
  for (const auto& c : cases) {
    fakes.shellResult = c.result;
    EXPECT_EQ(Line("EXEC game.exe"), c.message.empty() ? "" : "Chyba na radku 2 - " + c.message) << c.result;
  }
}
