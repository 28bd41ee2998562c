/*
 * Runs the window commands through a fixture script and checks the returned error text together
 * with the fixture's form, variables and recorded file dialogs. Each test loads a [Go] section
 * holding the lines under test and an [Install] section that sets DONE, then runs Go. The tests
 * cover the keep rule, font words, arguments applied left to right up to the first one that fails,
 * progress-bar pictures, folder and file questions, and image buttons with their pictures and
 * sections.
 */
#include <gtest/gtest.h>

#include "support/PictureFiles.h"
#include "support/ScriptFixture.h"
#include "ui/GraphicButton.h"

namespace {

// Every RunLines call loads a new script, so only the form and the global variables carry state
// from one call to the next.
class WindowCommandsTest : public ScriptFixture {
 protected:
  // Runs the lines as the body of one section; returns the error text or "".
  std::string RunLines(const std::string& body) {
    // [Install] gives the BUTTON tests a section that leaves a visible trace, DONE=yes, when a
    // click runs it.
    Load("[Go]\n" + body + "\n[Install]\nSET DONE yes\n");
    return Run("Go");
  }
};

bool SameFont(const TFontModel& a, const TFontModel& b) {
  return a.Name == b.Name && a.Size == b.Size && a.Color == b.Color && a.Bold == b.Bold && a.Italic == b.Italic &&
         a.Underline == b.Underline && a.StrikeOut == b.StrikeOut;
}

// Compares every field the label commands can touch, so a true result shows that a command left
// the label wholly alone.
bool SameLabel(const TLabelModel& a, const TLabelModel& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height && a.Caption == b.Caption &&
         SameFont(a.Font, b.Font);
}

}  // namespace

TEST_F(WindowCommandsTest, SetPathParamsPlacesAndStylesThePathLabel) {
  // A snapshot of the info label, taken to show that SETPATHPARAMS changes only the path label.
  const TLabelModel info = form.MainInfo;
  // B10 sets bold at size 10, and the $-prefixed colour is read as 0xFFFFFF.
  ASSERT_EQ(RunLines("SETPATHPARAMS 20 15 B10 $FFFFFF Arial"), "");
  EXPECT_EQ(form.MainPath.Left, 20);
  EXPECT_EQ(form.MainPath.Top, 15);
  const TFontModel& f = form.MainPath.Font;
  EXPECT_TRUE(f.Bold);
  EXPECT_FALSE(f.Italic || f.Underline || f.StrikeOut);
  EXPECT_EQ(f.Size, 10);
  EXPECT_EQ(f.Color, 0xFFFFFF);
  EXPECT_EQ(f.Name, "Arial");
  EXPECT_TRUE(SameLabel(form.MainInfo, info));  // only the named label changes

  TLabelModel before = form.MainPath;
  // The four dashes keep Left, Top, the font word and the colour, and the missing name is empty,
  // which also keeps.
  ASSERT_EQ(RunLines("SETPATHPARAMS - - - -"), "");
  EXPECT_TRUE(SameLabel(form.MainPath, before));
  // Only Left is given; every later argument is empty and so kept.
  ASSERT_EQ(RunLines("SETPATHPARAMS 7"), "");
  before.Left = 7;
  EXPECT_TRUE(SameLabel(form.MainPath, before));
}

TEST_F(WindowCommandsTest, SetInfoParamsSizesTheInfoLabelAndKeepsTheFontNameWhole) {
  // The font name is the whole rest of the line after the colour, so its inner blanks survive.
  ASSERT_EQ(RunLines("SETINFOPARAMS 10 60 200 80 i9 0 Times New Roman"), "");
  const TLabelModel& l = form.MainInfo;
  EXPECT_EQ(l.Left, 10);
  EXPECT_EQ(l.Top, 60);
  EXPECT_EQ(l.Width, 200);
  EXPECT_EQ(l.Height, 80);
  EXPECT_TRUE(l.Font.Italic);
  EXPECT_FALSE(l.Font.Bold);
  EXPECT_EQ(l.Font.Size, 9);
  EXPECT_EQ(l.Font.Color, 0);
  EXPECT_EQ(l.Font.Name, "Times New Roman");

  // Styles are only ever added.
  ASSERT_EQ(RunLines("SETINFOPARAMS - - - - B10\nSETINFOPARAMS - - - - U9"), "");
  EXPECT_TRUE(l.Font.Bold && l.Font.Italic && l.Font.Underline);
  EXPECT_EQ(l.Font.Size, 9);

  // "-" skips a position; the rest keeps inner and trailing blanks.
  ASSERT_EQ(RunLines("SETINFOPARAMS - - 300 - - - Courier  New "), "");
  EXPECT_EQ(l.Width, 300);
  EXPECT_EQ(l.Left, 10);
  EXPECT_EQ(l.Height, 80);
  EXPECT_EQ(l.Font.Name, "Courier  New ");
}

TEST_F(WindowCommandsTest, FontWordAddsStylesThenSetsTheSize) {
  const struct {
    const char* word;
    bool bold, italic, underline, strike;
    int size;
  } cases[] = {
      {"bi12", true, true, false, false, 12}, {"IB12", true, true, false, false, 12},
      {"BBI12", true, true, false, false, 12}, {"10", false, false, false, false, 10},
      {"sU7", false, false, true, true, 7},    {"B", true, false, false, false, 8},  // style letters alone keep the size
      {"ib", true, true, false, false, 8},     {"B-3", true, false, false, false, -3},
  };
  for (const auto& c : cases) {
    // Each case starts from a default font, so a word of style letters alone shows the default
    // size, 8.
    form.MainPath.Font = TFontModel();
    ASSERT_EQ(RunLines(std::string("SETPATHPARAMS - - ") + c.word), "") << c.word;
    const TFontModel& f = form.MainPath.Font;
    EXPECT_EQ(f.Bold, c.bold) << c.word;
    EXPECT_EQ(f.Italic, c.italic) << c.word;
    EXPECT_EQ(f.Underline, c.underline) << c.word;
    EXPECT_EQ(f.StrikeOut, c.strike) << c.word;
    EXPECT_EQ(f.Size, c.size) << c.word;
  }
}

// Each line sets what comes before its bad argument. For example, "Bx" sets Bold and then fails on
// the size "x", and "I7 red" sets Italic and size 7 and then fails on the colour.
TEST_F(WindowCommandsTest, ArgumentsApplyLeftToRightUntilOneFails) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"SETPATHPARAMS 12B", "Chyba na radku 2 - '12B' is not a valid integer value"},
      {"SETPATHPARAMS 5 6 Bx", "Chyba na radku 2 - 'x' is not a valid integer value"},
      {"SETPATHPARAMS 5 6 I7 red Arial", "Chyba na radku 2 - 'red' is not a valid integer value"},
      {"SETINFOPARAMS 5 abc 7 8", "Chyba na radku 2 - 'abc' is not a valid integer value"},
      {"SETPROGRESSBAR 5 6px bar.bmp", "Chyba na radku 2 - '6px' is not a valid integer value"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunLines(c.line), c.error) << c.line;
  // What came before each failing argument stayed applied; nothing after it.
  EXPECT_EQ(form.MainPath.Left, 5);
  EXPECT_EQ(form.MainPath.Top, 6);
  EXPECT_TRUE(form.MainPath.Font.Bold);
  EXPECT_TRUE(form.MainPath.Font.Italic);
  EXPECT_EQ(form.MainPath.Font.Size, 7);
  EXPECT_EQ(form.MainPath.Font.Name, "MS Sans Serif");
  // The "abc" top stopped SETINFOPARAMS after Left, so Width keeps its starting value of 100.
  EXPECT_EQ(form.MainInfo.Left, 5);
  EXPECT_EQ(form.MainInfo.Width, 100);
  // The "6px" top failed, so the bar's Top keeps its earlier value of 1.
  EXPECT_EQ(form.MainProgressbar.Left, 5);
  EXPECT_EQ(form.MainProgressbar.Top, 1);

  // The expansion of ${NOPE} fails on the colour, after B3 has already set the size to 3, so the
  // name Arial is never applied.
  EXPECT_EQ(RunLines("SETPATHPARAMS 1 2 B3 ${NOPE} Arial"), "Chyba na radku 2 - " + kUnknownVariable + "NOPE");
  EXPECT_EQ(form.MainPath.Font.Size, 3);
  EXPECT_EQ(form.MainPath.Font.Name, "MS Sans Serif");
}

TEST_F(WindowCommandsTest, ArgumentsAreExpandedBeforeTheKeepRule) {
  // ${D} expands to "-" and so keeps Left at its starting 10. The literal "-" keeps the font word.
  // The rest "${F} Black" becomes "Arial Black".
  ASSERT_EQ(RunLines("SET D -\nSET F Arial\nSET C $80000008\nSETPATHPARAMS ${D} 7 - ${C} ${F} Black"), "");
  EXPECT_EQ(form.MainPath.Left, 10);
  EXPECT_EQ(form.MainPath.Top, 7);
  EXPECT_EQ(form.MainPath.Font.Color, kColorWindowText);  // a system colour: top bit set
  EXPECT_EQ(form.MainPath.Font.Name, "Arial Black");
}

TEST_F(WindowCommandsTest, SetProgressBarTakesThePictureHeightButNotItsWidth) {
  // The picture is 40 by 6, so the bar takes height 6 but not width 40.
  WriteFile("bar.bmp", testpic::SolidBmp(40, 6, 0x00FF00));
  ASSERT_EQ(RunLines("SETPROGRESSBAR 12 300 bar.bmp"), "");
  const TImageModel& bar = form.MainProgressbar;
  EXPECT_EQ(bar.Left, 12);
  EXPECT_EQ(bar.Top, 300);
  EXPECT_EQ(bar.Height, 6);
  EXPECT_EQ(bar.Width, 1);  // _PROGRESS sets it at each refresh
  ASSERT_TRUE(bar.Picture);
  EXPECT_EQ(bar.Picture->Width(), 40);
  // After a refresh the width follows _PROGRESS, which gives 0 here.
  form.RefreshFromParams();
  EXPECT_EQ(bar.Width, 0);

  // A picture that fails to load leaves picture and height alone.
  auto picture = bar.Picture;
  // Left 1 and Top 2 are applied before the load fails, so the coordinates change while the
  // picture and the height do not.
  EXPECT_EQ(RunLines("SETPROGRESSBAR 1 2 missing.bmp"), "Chyba na radku 2 - Cannot open file missing.bmp");
  EXPECT_EQ(RunLines("SETPROGRESSBAR - - bar.xyz"), "Chyba na radku 2 - Unknown picture file extension (.xyz)");
  EXPECT_EQ(bar.Picture, picture);
  EXPECT_EQ(bar.Height, 6);
  EXPECT_EQ(bar.Left, 1);
  // A "-" file keeps the picture, and the command returns before any load.
  EXPECT_EQ(RunLines("SETPROGRESSBAR - - -"), "");
  EXPECT_EQ(bar.Picture, picture);
}

TEST_F(WindowCommandsTest, GetPathAsksWithTheFilterAsWrittenAndShowsAReservedVariableAtOnce) {
  // Three questions are asked. The first stores into _TARGETPATH and refreshes the window. The
  // second starts in the folder the first one stored, and its answer is cancelled. The third has
  // extra blanks around the name and the filter.
  GlobalParams().SetParam("_TARGETPATH", "C:\\Hry");
  desktop.fileAnswers = {"C:\\Games\\BG\\bg.exe", "", "/home/u/hra/x.exe"};
  ASSERT_EQ(RunLines("GETPATH _TARGETPATH Hra|*.exe\nGETPATH dest ${X}\nGETPATH  other   *.txt "), "");
  ASSERT_EQ(desktop.fileQuestions.size(), 3u);
  EXPECT_EQ(desktop.fileQuestions[0].initialDir, "C:\\Hry");
  EXPECT_EQ(desktop.fileQuestions[0].filter, "Hra|*.exe");
  // The folder answer drops the file name, so "C:\Games\BG\bg.exe" is stored as "C:\Games\BG\",
  // and the second question starts there.
  EXPECT_EQ(desktop.fileQuestions[1].initialDir, "C:\\Games\\BG\\");
  EXPECT_EQ(desktop.fileQuestions[1].filter, "${X}");  // never expanded
  // Only the single blank after the name is used up as a separator; the rest of the line goes to
  // the dialog unchanged.
  EXPECT_EQ(desktop.fileQuestions[2].filter, "  *.txt ");
  // The path label shows the new folder at once, because the stored name begins with '_' and
  // triggers RefreshFromParams.
  EXPECT_EQ(form.MainPath.Caption, "C:\\Games\\BG\\");
  EXPECT_EQ(Var("DEST"), "\\");  // cancelled
  EXPECT_EQ(Var("OTHER"), "/home/u/hra/");
}

TEST_F(WindowCommandsTest, GetFilePathStoresWithoutRefreshing) {
  // The picture is 50 by 40, so a refresh that takes it as the background makes the window 50
  // wide.
  WriteFile("pic.bmp", testpic::SolidBmp(50, 40, 0));
  GlobalParams().SetParam("_TARGETPATH", "C:\\");
  desktop.fileAnswers = {(dir / "pic.bmp").string(), ""};
  ASSERT_EQ(RunLines("GETFILEPATH _IMAGE Obrazky|*.bmp"), "");
  EXPECT_EQ(desktop.fileQuestions[0].filter, "Obrazky|*.bmp");
  EXPECT_EQ(Var("_IMAGE"), (dir / "pic.bmp").string());
  // GETFILEPATH does not refresh, so _IMAGE has not yet reached the form.
  EXPECT_EQ(form.BackgroundFile, "");
  // The next dialog refreshes the window when it closes, cancelled or not.
  ASSERT_EQ(RunLines("GETFILEPATH NAME"), "");
  EXPECT_EQ(Var("NAME"), "");
  // The refresh after the second dialog applies the _IMAGE picture stored earlier, which gives the
  // window its width of 50.
  EXPECT_EQ(form.Width, 50);
}

TEST_F(WindowCommandsTest, PathQuestionsWithoutATargetPathAskNothingAndStoreNothing) {
  // Without _TARGETPATH both commands fail before any dialog opens, yet the window is still
  // repainted.
  for (const char* line : {"GETPATH P", "GETFILEPATH P"}) {
    int repaints = desktop.repaints;
    EXPECT_EQ(RunLines(line), "Chyba na radku 2 - " + kUnknownVariable + "_TARGETPATH") << line;
    EXPECT_GT(desktop.repaints, repaints) << line;  // the window is refreshed all the same
  }
  EXPECT_TRUE(desktop.fileQuestions.empty());
  EXPECT_FALSE(GlobalParams().Exists("P"));
}

// Pictures b, c and d differ from a in colour or size, so a button's extent shows which slot set
// it.
class ButtonCommandTest : public WindowCommandsTest {
 protected:
  void SetUp() override {
    WindowCommandsTest::SetUp();
    WriteFile("a.bmp", testpic::SolidBmp(30, 20, 0xFF0000));
    WriteFile("b.bmp", testpic::SolidBmp(30, 20, 0x00FF00));
    WriteFile("c.bmp", testpic::SolidBmp(32, 22, 0x0000FF));
    WriteFile("d.bmp", testpic::SolidBmp(2, 2, 0));
  }
};

TEST_F(ButtonCommandTest, ButtonWithFourPicturesAndASection) {
  // The extent, 30 by 20, comes from the normal picture a.bmp and not from c.bmp or d.bmp.
  ASSERT_EQ(RunLines("BUTTON 10 20 a.bmp b.bmp c.bmp d.bmp Install"), "");
  ASSERT_EQ(form.Buttons.size(), 1u);
  TGraphicButton& b = *form.Buttons[0];
  EXPECT_EQ(b.Left, 10);
  EXPECT_EQ(b.Top, 20);
  EXPECT_EQ(b.Width(), 30);
  EXPECT_EQ(b.Height(), 20);
  EXPECT_EQ(b.CurrentState, 1);
  for (const auto& slot : b.StateImages) EXPECT_TRUE(slot);
  EXPECT_EQ(b.Parser, parser.get());
  EXPECT_EQ(b.SectionName, "Install");
  // The click runs the [Install] section, which sets DONE.
  b.ButtonClick();
  EXPECT_EQ(Var("DONE"), "yes");
}

TEST_F(ButtonCommandTest, NoneAndMissingWordsLeaveSlotsEmpty) {
  // NONE in either letter case and missing words leave their slots empty. On the third line every
  // word after the section name is ignored.
  ASSERT_EQ(RunLines("BUTTON 10 20 a.bmp NONE c.bmp\nBUTTON 1 2 none a.bmp\nSET S Install\n"
                     "BUTTON 3 4 a.bmp NONE NONE NONE ${S} anything after is ignored"),
            "");
  ASSERT_EQ(form.Buttons.size(), 3u);
  const TGraphicButton& first = *form.Buttons[0];
  EXPECT_TRUE(first.StateImages[0] && !first.StateImages[1] && first.StateImages[2] && !first.StateImages[3]);
  // The first line has no section word, so SetAction is never called and the button has no parser.
  EXPECT_EQ(first.Parser, nullptr);
  EXPECT_EQ(first.SectionName, "");
  // Without a normal picture the button never shows one: no extent.
  EXPECT_EQ(form.Buttons[1]->Width(), 0);
  // The second button has no picture in slot 1, so ShowState(1) leaves it in state 0.
  EXPECT_EQ(form.Buttons[1]->CurrentState, 0);
  EXPECT_EQ(form.Buttons[2]->SectionName, "Install");
}

TEST_F(ButtonCommandTest, BadCoordinatesGiveTheirOwnMessageAndNoButton) {
  // Any failure in a coordinate, whether not a number, not an integer, a failed expansion or a
  // missing word, gives that coordinate's fixed message.
  const std::string x = "Chyba na radku 2 - Neplatna souradnice X pro umisteni obrazku";
  const std::string y = "Chyba na radku 2 - Neplatna souradnice Y pro umisteni obrazku";
  const struct {
    const char* line;
    std::string error;
  } cases[] = {
      {"BUTTON abc 20 a.bmp", x}, {"BUTTON ${UNDEFINED} 20 a.bmp", x}, {"BUTTON", x},
      {"BUTTON 10", y},           {"BUTTON 10 2.5 a.bmp", y},          {"BUTTON 10 ${UNDEFINED}", y},
  };
  for (const auto& c : cases) EXPECT_EQ(RunLines(c.line), c.error) << c.line;
  // A picture word's expansion error is not a coordinate error.
  EXPECT_EQ(RunLines("BUTTON 1 2 ${NOPE}"), "Chyba na radku 2 - " + kUnknownVariable + "NOPE");
  EXPECT_TRUE(form.Buttons.empty());
}

TEST_F(ButtonCommandTest, AFailedPictureLeavesAnInertButton) {
  // The fourth picture fails after AddButton, so the button stays on the window, but ShowState and
  // SetAction are never reached.
  EXPECT_EQ(RunLines("BUTTON 1 2 a.bmp b.bmp c.bmp missing.bmp Install"),
            "Chyba na radku 2 - Cannot open file missing.bmp");
  ASSERT_EQ(form.Buttons.size(), 1u);
  TGraphicButton& b = *form.Buttons[0];
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.SectionName, "");

  // An unknown extension fails in the same way and still leaves a second button behind.
  EXPECT_EQ(RunLines("BUTTON 1 2 a.xyz"), "Chyba na radku 2 - Unknown picture file extension (.xyz)");
  EXPECT_EQ(form.Buttons.size(), 2u);
}

TEST_F(ButtonCommandTest, ASectionIsLookedUpOnlyWhenClicked) {
  // The section name is stored without any check, so BUTTON succeeds even though no Nowhere
  // section exists.
  ASSERT_EQ(RunLines("BUTTON 1 2 a.bmp b.bmp c.bmp d.bmp Nowhere"), "");
  TGraphicButton& b = *form.Buttons[0];
  try {
    b.ButtonClick();
    ADD_FAILURE() << "the click ran";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Message(), "Sekce Nowhere neexistuje");
  }
  // The failed click leaves the button in its normal state.
  EXPECT_EQ(b.CurrentState, 1);
}
