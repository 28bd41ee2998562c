/*
 * Checks the main window against the reserved variables and the desktop's file dialog, using the
 * script fixture. The tests cover what a refresh shows by default and from each variable, and that
 * it stops at the first failing step without a repaint. They also cover when the background is
 * read again, how AskForFile and AskForFolder use the dialog, and the message for an add-on folder
 * that cannot be opened.
 */
#include "ui/MainForm.h"

#include <gtest/gtest.h>

#include "support/EffectiveUser.h"
#include "support/PictureFiles.h"
#include "support/ScriptFixture.h"

namespace {

class MainFormTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    Load("[Init]\n");
  }
  static void Set(const std::string& name, const std::string& value) { GlobalParams().SetParam(name, value); }
  // Returns the refresh's error text, or "" when the refresh went through.
  std::string RefreshError() {
    try {
      form.RefreshFromParams();
    } catch (const ScriptError& e) {
      return e.Message();
    }
    return "";
  }
};

}  // namespace

TEST_F(MainFormTest, RefreshWithNoReservedVariableShowsTheDefaults) {
  form.RefreshFromParams();
  EXPECT_EQ(form.Caption, "No Title");
  EXPECT_EQ(form.MainPath.Caption, "C:\\");
  EXPECT_EQ(form.MainInfo.Caption, " ");
  EXPECT_EQ(form.Background, nullptr);
  EXPECT_EQ(form.BackgroundFile, "");
  EXPECT_EQ(form.Width, 123);
  EXPECT_EQ(form.Height, 90);
  EXPECT_EQ(form.Color, kColorButtonFace);
  EXPECT_EQ(form.MainProgressbar.Width, 0);
  // One refresh gives one repaint; with no _IMAGE the background stays absent and the window keeps
  // its design size of 123 by 90.
  EXPECT_EQ(desktop.repaints, 1);
}

TEST_F(MainFormTest, RefreshShowsEachReservedVariable) {
  WriteFile("bg.bmp", testpic::SolidBmp(64, 48, 0x336699));
  Set("_TITLE", "Instalace \xE8" "e\xB9tiny");  // Windows-1250 text passes unchanged
  Set("_TARGETPATH", "D:\\Hry\\BG");
  Set("_INFO", "Vyberte slo\x9Eku");
  Set("_IMAGE", "bg.bmp");
  // "$20" is read as hexadecimal, so the bar is 32 wide.
  Set("_PROGRESS", "$20");
  form.RefreshFromParams();
  EXPECT_EQ(form.Caption, "Instalace \xE8" "e\xB9tiny");
  EXPECT_EQ(form.MainPath.Caption, "D:\\Hry\\BG");
  EXPECT_EQ(form.MainInfo.Caption, "Vyberte slo\x9Eku");
  EXPECT_EQ(form.BackgroundFile, "bg.bmp");
  ASSERT_TRUE(form.Background);
  EXPECT_EQ(form.Background->Pixel(63, 47), 0xFF336699u);
  EXPECT_EQ(form.Width, 64);
  EXPECT_EQ(form.Height, 48);
  EXPECT_EQ(form.MainProgressbar.Width, 32);
}

TEST_F(MainFormTest, OnlyTheInfoTextTurnsBackslashNIntoALineBreak) {
  Set("_INFO", "one\\ntwo\\n\\Nthree");
  Set("_TITLE", "a\\nb");
  Set("_TARGETPATH", "C:\\new\\nested");
  form.RefreshFromParams();
  // Only the lowercase \n pairs become CR LF, so "\Nthree" stays as it is; the title and the path
  // keep theirs.
  EXPECT_EQ(form.MainInfo.Caption, "one\r\ntwo\r\n\\Nthree");
  EXPECT_EQ(form.Caption, "a\\nb");
  EXPECT_EQ(form.MainPath.Caption, "C:\\new\\nested");
}

TEST_F(MainFormTest, ProgressTakesScriptNumbersOnly) {
  Set("_PROGRESS", "12px");
  Set("_TITLE", "T");
  int repaints = desktop.repaints;
  EXPECT_EQ(RefreshError(), "'12px' is not a valid integer value");
  EXPECT_EQ(form.Caption, "T");  // the steps before it are done
  // 1 is the width set by the constructor: StrToInt raised before the bar was touched.
  EXPECT_EQ(form.MainProgressbar.Width, 1);
  EXPECT_EQ(desktop.repaints, repaints);  // and the repaint is not
}

TEST_F(MainFormTest, BackgroundIsReadOnlyForANewName) {
  WriteFile("bg.bmp", testpic::SolidBmp(64, 48, 0));
  Set("_IMAGE", "bg.bmp");
  form.RefreshFromParams();
  auto first = form.Background;

  // The same name is not read again, even after the file changed.
  WriteFile("bg.bmp", testpic::SolidBmp(20, 10, 0));
  form.RefreshFromParams();
  EXPECT_EQ(form.Background, first);
  EXPECT_EQ(form.Width, 64);

  // A blank name keeps the picture.
  Set("_IMAGE", "");
  form.RefreshFromParams();
  EXPECT_EQ(form.Background, first);

  // The same file named in other letters is a new name.
  Set("_IMAGE", "BG.BMP");
  form.RefreshFromParams();
  // A different pointer means the file was loaded again, this time at 20 by 10.
  EXPECT_NE(form.Background, first);
  EXPECT_EQ(form.BackgroundFile, "BG.BMP");
  EXPECT_EQ(form.Width, 20);
  EXPECT_EQ(form.Height, 10);
}

TEST_F(MainFormTest, AFailedBackgroundLeavesNoPictureAndTheOldName) {
  WriteFile("bg.bmp", testpic::SolidBmp(64, 48, 0));
  WriteFile("broken.bmp", "BM nonsense");
  Set("_IMAGE", "bg.bmp");
  form.RefreshFromParams();

  const struct {
    const char* image;
    const char* error;
  } failures[] = {
      {"missing.bmp", "Cannot open file missing.bmp"},
      {"broken.bmp", "Cannot load picture broken.bmp: the file ends inside the file header"},
      {"skin.xyz", "Unknown picture file extension (.xyz)"},
  };
  for (const auto& f : failures) {
    Set("_IMAGE", f.image);
    // With _PROGRESS at 5, a bar still at 0 and no new repaint show that the refresh stopped at
    // the background.
    Set("_PROGRESS", "5");
    int repaints = desktop.repaints;
    EXPECT_EQ(RefreshError(), f.error);
    ASSERT_TRUE(form.Background);
    EXPECT_TRUE(form.Background->Empty()) << f.image;
    EXPECT_EQ(form.BackgroundFile, "bg.bmp");
    EXPECT_EQ(form.Width, 64);  // the window keeps its size
    EXPECT_EQ(form.MainProgressbar.Width, 0);
    EXPECT_EQ(desktop.repaints, repaints);
    Set("_PROGRESS", "0");
  }

  // Going back to the previous name does not reload it: it still is the current name.
  Set("_IMAGE", "bg.bmp");
  form.RefreshFromParams();
  EXPECT_TRUE(form.Background->Empty());
  // ".\bg.bmp" names the same file by a different string, so it is loaded and the picture comes
  // back.
  Set("_IMAGE", ".\\bg.bmp");
  form.RefreshFromParams();
  EXPECT_FALSE(form.Background->Empty());
}

TEST_F(MainFormTest, AskForFileStartsInTheTargetPathAndRefreshesAfterwards) {
  Set("_TARGETPATH", "C:\\Hry");
  Set("_TITLE", "T");
  // The answers go to the two asks in turn; the empty second answer yields the cancelled result.
  desktop.fileAnswers = {"C:\\Hry\\bg.exe", ""};
  EXPECT_EQ(form.AskForFile("Hry|*.exe;*.com"), "C:\\Hry\\bg.exe");
  ASSERT_EQ(desktop.fileQuestions.size(), 1u);
  EXPECT_EQ(desktop.fileQuestions[0].initialDir, "C:\\Hry");
  EXPECT_EQ(desktop.fileQuestions[0].filter, "Hry|*.exe;*.com");
  EXPECT_EQ(form.Caption, "T");
  EXPECT_EQ(desktop.repaints, 1);
  EXPECT_EQ(form.AskForFile(""), "");  // cancelled
  EXPECT_EQ(desktop.repaints, 2);
}

TEST_F(MainFormTest, AskForFileWithoutATargetPathRaisesButStillRefreshes) {
  Set("_TITLE", "T");
  try {
    form.AskForFile("*.*");
    ADD_FAILURE() << "asked";
  } catch (const ScriptError& e) {
    // With _TARGETPATH unset, the lookup with an empty default raises before any dialog opens, yet
    // the refresh still ran and repainted once.
    EXPECT_EQ(e.Message(), kUnknownVariable + "_TARGETPATH");
  }
  EXPECT_TRUE(desktop.fileQuestions.empty());
  EXPECT_EQ(form.Caption, "T");
  EXPECT_EQ(desktop.repaints, 1);
}

TEST_F(MainFormTest, AskForFolderKeepsTheChosenFilesFolder) {
  Set("_TARGETPATH", "C:\\");
  desktop.fileAnswers = {"C:\\Games\\BG\\setup.exe", ""};
  EXPECT_EQ(form.AskForFolder(""), "C:\\Games\\BG\\");
  // A cancelled ask returns "", which has no folder, so only the separator "\" is left.
  EXPECT_EQ(form.AskForFolder(""), "\\");  // cancelled

  const struct {
    const char* chosen;
    const char* folder;
  } cases[] = {
      {"C:\\Games\\BG\\setup.exe", "C:\\Games\\BG\\"},
      {"C:\\setup.exe", "C:\\"},
      {"C:setup.exe", "C:\\"},
      {"", "\\"},
      {"setup.exe", "\\"},
      {"\\\\server\\share\\a.exe", "\\\\server\\share\\"},
      {"/home/hra/bg/setup.exe", "/home/hra/bg/"},  // the platform's separator counts like "\"
      {"/setup.exe", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfChosenFile(c.chosen), c.folder) << c.chosen;
}

TEST_F(MainFormTest, AnAddOnFolderThatCannotBeOpenedIsNamedAfterTheKnownText) {
  auto startError = [&](const std::string& folder) {
    try {
      // Starts the form with the folder as its only argument and returns the error text, or
      // "(started)" when nothing was raised.
      form.FormCreate({folder}, std::make_unique<TScriptCommands>(form, *services));
    } catch (const ScriptError& e) {
      return e.Message();
    }
    return std::string("(started)");
  };
  const std::string missing = (dir / "missing").string();
  EXPECT_EQ(startError(missing), "File not found. The add-on folder " + missing + " cannot be opened");

  std::filesystem::create_directories(dir / "closed");
  // The folder exists but has no permissions, so its error differs from the missing case; the
  // parent is opened to all so that only the child is closed.
  std::filesystem::permissions(dir / "closed", std::filesystem::perms::none);
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  std::string closedError;
  {
    TAsNobody nobody;
    if (!nobody.Bound()) GTEST_SKIP() << "permissions do not bind for this user";
    closedError = startError((dir / "closed").string());
  }
  EXPECT_EQ(closedError, "File access denied. The add-on folder " + (dir / "closed").string() + " cannot be opened");
}
