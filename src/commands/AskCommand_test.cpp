/*
 * Runs ASK4VARS lines through a script fixture whose desktop stands in for the modal dialog. The
 * fixture's handler snapshots the dialog as shown, can change box texts, and answers with a chosen
 * result. Tests then compare the snapshot and the stored variables. They cover layout items,
 * defaults, confirming versus any other result, item words versus box names, read errors that stop
 * before the dialog, image buttons, backgrounds, and failures while storing.
 */
#include <gtest/gtest.h>

#include "support/PictureFiles.h"
#include "support/ScriptFixture.h"
#include "ui/AskForm.h"

namespace {

// What a test learns about the dialog while it is shown.
struct BoxSeen {
  std::string name, text;
  int left, top, width, height;
};
struct ButtonSeen {
  std::string caption;  // "image" for an image button
  int left, top, width, height, result;
};
struct DialogSeen {
  int left = 0, top = 0, width = 0, height = 0;
  bool border = true;
  bool background = false;
  std::vector<BoxSeen> boxes;
  std::vector<ButtonSeen> buttons;
};

// Push buttons are listed before image buttons whatever the line's order, so a test indexing
// buttons must count the standard ones first.
DialogSeen Snapshot(const TMyAskForm& d) {
  DialogSeen s{d.Left, d.Top, d.Width, d.Height, d.HasBorder, d.Background != nullptr, {}, {}};
  for (const TAskBox& b : d.Boxes)
    s.boxes.push_back({b.VariableName, b.Edit.Text, b.Edit.Left, b.Edit.Top, b.Edit.Width, b.Edit.Height});
  for (const TPushButtonModel& b : d.PushButtons)
    s.buttons.push_back({b.Caption, b.Left, b.Top, b.Width, b.Height, b.ModalResult});
  for (const auto& b : d.ImageButtons) s.buttons.push_back({"image", b->Left, b->Top, b->Width(), b->Height(), b->ResultCode});
  return s;
}

class AskCommandTest : public ScriptFixture {
 protected:
  // Runs one ASK4VARS line; the dialog is answered with `result` after
  // `typing` has changed its boxes. Returns the error text or "".
  std::string Ask(const std::string& args, int result = 1,
                  std::function<void(TMyAskForm&)> typing = [](TMyAskForm&) {}) {
    // Reset on each call, so a run that fails before the dialog shows 0, as the error tests check.
    shown = 0;
    desktop.askHandler = [this, result, typing](TMyAskForm& dialog) {
      ++shown;
      // Taken before typing, so the snapshot holds the texts the dialog offered, not the typed
      // ones; variablesWhileShown likewise counts before anything is stored.
      seen = Snapshot(dialog);
      variablesWhileShown = GlobalParams().Count();
      typing(dialog);
      return result;
    };
    Load("[Init]\nASK4VARS " + args);
    return Run("Init");
  }
  static std::function<void(TMyAskForm&)> Type(size_t box, std::string text) {
    // at() makes a wrong box index throw instead of writing out of range.
    return [box, text](TMyAskForm& d) { d.Boxes.at(box).Edit.Text = text; };
  }

  int shown = 0;
  int variablesWhileShown = 0;
  DialogSeen seen;
};

TEST_F(AskCommandTest, LaysOutBoxesAndStandardButtonsFromTheLine) {
  GlobalParams().SetParam("NAME", "Jan");
  // WINX and WINY are absent, so the dialog keeps its starting Left and Top of 192 and 107; X 10
  // and W 200 carry on to SURNAME, while Y 40 changes only its top.
  EXPECT_EQ(Ask("WINWIDTH 300 WINHEIGHT 150 X 10 Y 10 W 200 NAME Y 40 SURNAME"), "");
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(seen.left, 192);
  EXPECT_EQ(seen.top, 107);
  EXPECT_EQ(seen.width, 300);
  EXPECT_EQ(seen.height, 150);
  EXPECT_TRUE(seen.border);
  ASSERT_EQ(seen.boxes.size(), 2u);
  // An existing variable offers its value, a missing one its own name.
  EXPECT_EQ(seen.boxes[0].name, "NAME");
  EXPECT_EQ(seen.boxes[0].text, "Jan");
  EXPECT_EQ(seen.boxes[1].name, "SURNAME");
  EXPECT_EQ(seen.boxes[1].text, "SURNAME");
  EXPECT_EQ((std::vector<int>{seen.boxes[0].left, seen.boxes[0].top, seen.boxes[0].width}), (std::vector<int>{10, 10, 200}));
  EXPECT_EQ((std::vector<int>{seen.boxes[1].left, seen.boxes[1].top, seen.boxes[1].width}), (std::vector<int>{10, 40, 200}));
  ASSERT_EQ(seen.buttons.size(), 2u);
  EXPECT_EQ(seen.buttons[0].caption, "&OK");
  // Both buttons sit at 150 - 50 = 100, and Cancel starts 100 pixels in.
  EXPECT_EQ((std::vector<int>{seen.buttons[0].left, seen.buttons[0].top, seen.buttons[0].width,
                              seen.buttons[0].height, seen.buttons[0].result}),
            (std::vector<int>{0, 100, 75, 25, 1}));
  EXPECT_EQ(seen.buttons[1].caption, "&Cancel");
  EXPECT_EQ((std::vector<int>{seen.buttons[1].left, seen.buttons[1].top, seen.buttons[1].result}),
            (std::vector<int>{100, 100, 2}));
  // Confirmed unchanged: the missing variable now holds its own name.
  EXPECT_EQ(Var("NAME"), "Jan");
  EXPECT_EQ(Var("SURNAME"), "SURNAME");
}

TEST_F(AskCommandTest, BoxesKeepTheDefaultWidthAndFitTheirHeight) {
  // H 80 is read and dropped, and W 0 resets to the default, so both boxes get 121 by 21.
  EXPECT_EQ(Ask("X 5 Y 6 H 80 A W 0 B"), "");
  ASSERT_EQ(seen.boxes.size(), 2u);
  for (const BoxSeen& b : seen.boxes) {
    EXPECT_EQ(b.left, 5);
    EXPECT_EQ(b.top, 6);
    EXPECT_EQ(b.width, 121);
    EXPECT_EQ(b.height, 21);
  }
}

TEST_F(AskCommandTest, PositionIsRelativeToTheMainWindowOnlyWhenGiven) {
  form.Left = 400;
  form.Top = 300;
  // 400 + 20 = 420 and 300 - 30 = 270; on the next run WINX is missing, so Left is the dialog's
  // own 192, while Top is 300 + 5 = 305.
  EXPECT_EQ(Ask("WINX 20 WINY -30 A"), "");
  EXPECT_EQ(seen.left, 420);
  EXPECT_EQ(seen.top, 270);
  EXPECT_EQ(Ask("WINY 5 A"), "");
  EXPECT_EQ(seen.left, 192);
  EXPECT_EQ(seen.top, 305);
}

TEST_F(AskCommandTest, NoItemsGiveHalfTheMainWindowAndStoreNothing) {
  form.Width = 401;
  EXPECT_EQ(Ask(""), "");
  ASSERT_EQ(shown, 1);
  // 401 / 2 truncates to 200; the missing height becomes 50, so the buttons' top is 50 - 50 = 0.
  EXPECT_EQ(seen.width, 200);
  EXPECT_EQ(seen.height, 50);
  ASSERT_EQ(seen.buttons.size(), 2u);
  EXPECT_EQ(seen.buttons[0].top, 0);
  EXPECT_EQ(seen.buttons[1].top, 0);
  EXPECT_EQ(GlobalParams().Count(), variablesWhileShown);

  // A main window narrower than 2 pixels still gives a 50-pixel dialog.
  form.Width = 1;
  EXPECT_EQ(Ask(""), "");
  // 1 / 2 gives 0, which the command replaces by 50.
  EXPECT_EQ(seen.width, 50);
}

TEST_F(AskCommandTest, ConfirmStoresTypedTextsExpandedAndTrimmed) {
  GlobalParams().SetParam("GAME", "BG");
  EXPECT_EQ(Ask("A B", 1, [](TMyAskForm& d) {
              d.Boxes[0].Edit.Text = "  spaced out\t ";
              d.Boxes[1].Edit.Text = "${GAME} folder";
            }),
            "");
  // The command hands box texts over unchanged, so the trimming and expansion seen here come from
  // the store.
  EXPECT_EQ(Var("A"), "spaced out");
  EXPECT_EQ(Var("B"), "BG folder");
}

TEST_F(AskCommandTest, AnythingButConfirmStoresNothing) {
  GlobalParams().SetParam("A", "old");
  // Only result 1 stores; 2, 0 and 3 all return before the storing loop, even with typed text.
  for (int result : {2, 0, 3}) {
    EXPECT_EQ(Ask("A NEW", result, Type(0, "typed")), "") << result;
    EXPECT_EQ(Var("A"), "old") << result;
    EXPECT_EQ(Var("NEW"), "(missing)") << result;
  }
}

TEST_F(AskCommandTest, SameNameTwiceKeepsTheLaterBox) {
  // name and NAME get a box each; storing runs in box order and the store treats the two as one
  // variable, so the second text wins.
  EXPECT_EQ(Ask("name Y 30 NAME", 1, [](TMyAskForm& d) {
              d.Boxes[0].Edit.Text = "first";
              d.Boxes[1].Edit.Text = "second";
            }),
            "");
  ASSERT_EQ(seen.boxes.size(), 2u);
  EXPECT_EQ(seen.boxes[0].name, "name");  // as written
  EXPECT_EQ(Var("NAME"), "second");
}

TEST_F(AskCommandTest, WordsNamedLikeItemsAreItemsEvenAfterExpansion) {
  GlobalParams().SetParam("ITEM", "winx");
  GlobalParams().SetParam("X", "keep");
  // BACKGROUND without its file is an item that fails, not a box.
  EXPECT_NE(Ask("x 7 ${ITEM} 3 W 50 Background"), "");
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Ask("x 7 ${ITEM} 3 W 50 A"), "");
  ASSERT_EQ(seen.boxes.size(), 1u);
  EXPECT_EQ(seen.boxes[0].left, 7);
  EXPECT_EQ(seen.boxes[0].width, 50);
  // WINX 3 is relative to the main window, and X was never asked for, so its variable keeps its
  // value.
  EXPECT_EQ(seen.left, form.Left + 3);
  EXPECT_EQ(Var("X"), "keep");
}

TEST_F(AskCommandTest, ErrorsWhileReadingEndTheCommandBeforeTheDialog) {
  testpic::WriteFile("ok.bmp", testpic::SolidBmp(8, 8, 0x336699));
  const struct {
    const char* args;
    std::string error;
  } cases[] = {
      {"A X abc B", "'abc' is not a valid integer value"},
      {"A WINWIDTH", "'' is not a valid integer value"},
      {"A W 12px", "'12px' is not a valid integer value"},
      {"A ${UNDEFINED} B", kUnknownVariable + "UNDEFINED"},
      {"A BACKGROUND missing.bmp", ""},  // the loader's own text
      {"A BACKGROUND", ""},
      {"A OKBUTTON 1 2 ok.bmp ok.bmp ok.bmp", ""},  // the fourth word is empty
      {"A CANCELBUTTON 1 y ok.bmp ok.bmp ok.bmp NONE", "'y' is not a valid integer value"},
      {"A  ", kUnknownVariable},  // two blanks make one more, empty, name
  };
  // Every case must fail while the line is read, so the dialog never shows and A is never stored;
  // an empty expected text checks only the line prefix.
  for (const auto& c : cases) {
    std::string error = Ask(c.args);
    EXPECT_EQ(shown, 0) << c.args;
    EXPECT_EQ(Var("A"), "(missing)") << c.args;
    EXPECT_EQ(error.rfind("Chyba na radku 2 - ", 0), 0u) << c.args << ": " << error;
    if (!c.error.empty()) {
      EXPECT_EQ(error, "Chyba na radku 2 - " + c.error) << c.args;
    }
  }
  // One blank at the end cuts no further word.
  EXPECT_EQ(Ask("A "), "");
  EXPECT_EQ(seen.boxes.size(), 1u);
}

TEST_F(AskCommandTest, ImageButtonsReplaceTheStandardOnes) {
  testpic::WriteFile("ok.bmp", testpic::SolidBmp(30, 12, 0x336699));
  testpic::WriteFile("cancel.bmp", testpic::SolidBmp(40, 14, 0x336699));
  // With only OKBUTTON given, just the Cancel push button is added; the image takes its 30 by 12
  // size from ok.bmp.
  EXPECT_EQ(Ask("OKBUTTON 10 100 ok.bmp ok.bmp ok.bmp NONE A"), "");
  ASSERT_EQ(seen.buttons.size(), 2u);
  EXPECT_EQ(seen.buttons[0].caption, "&Cancel");
  EXPECT_EQ(seen.buttons[1].caption, "image");
  EXPECT_EQ((std::vector<int>{seen.buttons[1].left, seen.buttons[1].top, seen.buttons[1].width,
                              seen.buttons[1].height, seen.buttons[1].result}),
            (std::vector<int>{10, 100, 30, 12, 1}));

  // With both image buttons given there are no push buttons, and the image buttons keep line
  // order: Cancel first, with its width of 40 from cancel.bmp.
  EXPECT_EQ(Ask("CANCELBUTTON 5 6 cancel.bmp none NONE none OKBUTTON 1 2 ok.bmp NONE NONE NONE"), "");
  ASSERT_EQ(seen.buttons.size(), 2u);
  EXPECT_EQ(seen.buttons[0].result, 2);
  EXPECT_EQ(seen.buttons[0].width, 40);
  EXPECT_EQ(seen.buttons[1].result, 1);
}

TEST_F(AskCommandTest, ImageButtonClickEndsTheDialogWithItsResult) {
  testpic::WriteFile("ok.bmp", testpic::SolidBmp(30, 12, 0x336699));
  GlobalParams().SetParam("A", "old");
  desktop.askHandler = [](TMyAskForm& d) {
    d.Boxes[0].Edit.Text = "new";
    TGraphicButton& ok = *d.ImageButtons.at(0);
    // A press then a click sets the dialog's ModalResult to the button's code 1, which the handler
    // returns, so A is stored.
    ok.ButtonMouseDown(TMouseButton::Left, 3, 3);
    ok.ButtonClick();
    return d.ModalResult;
  };
  Load("[Init]\nASK4VARS A OKBUTTON 0 0 ok.bmp NONE NONE NONE");
  EXPECT_EQ(Run("Init"), "");
  EXPECT_EQ(Var("A"), "new");
}

TEST_F(AskCommandTest, BackgroundSizesABorderlessDialogAndLaterSizesWin) {
  testpic::WriteFile("bg.bmp", testpic::SolidBmp(240, 120, 0x336699));
  // BACKGROUND overrides the earlier 500 by 400 with the picture's 240 by 120, so the buttons' top
  // is 120 - 50 = 70.
  EXPECT_EQ(Ask("WINWIDTH 500 WINHEIGHT 400 BACKGROUND bg.bmp"), "");
  EXPECT_FALSE(seen.border);
  EXPECT_TRUE(seen.background);
  EXPECT_EQ(seen.width, 240);
  EXPECT_EQ(seen.height, 120);
  ASSERT_EQ(seen.buttons.size(), 2u);
  EXPECT_EQ(seen.buttons[0].top, 70);

  // A size given after BACKGROUND wins for the width; the height stays the picture's.
  EXPECT_EQ(Ask("BACKGROUND bg.bmp WINWIDTH 300"), "");
  EXPECT_FALSE(seen.border);
  EXPECT_EQ(seen.width, 300);
  EXPECT_EQ(seen.height, 120);
}

TEST_F(AskCommandTest, UndefinedVariableTypedByTheUserStopsAfterEarlierBoxes) {
  // Storing goes box by box: A is stored, B's undefined ${NOPE} raises, and C is never reached.
  EXPECT_EQ(Ask("A B C", 1, [](TMyAskForm& d) {
              d.Boxes[0].Edit.Text = "a";
              d.Boxes[1].Edit.Text = "${NOPE}";
              d.Boxes[2].Edit.Text = "c";
            }),
            "Chyba na radku 2 - " + kUnknownVariable + "NOPE");
  EXPECT_EQ(Var("A"), "a");
  EXPECT_EQ(Var("B"), "(missing)");
  EXPECT_EQ(Var("C"), "(missing)");
}

TEST_F(AskCommandTest, StoringAReservedVariableDoesNotRefreshTheWindow) {
  int repaints = desktop.repaints;
  // _TITLE is stored like any variable; the test checks that the window is neither repainted nor
  // retitled.
  EXPECT_EQ(Ask("_TITLE", 1, Type(0, "New title")), "");
  EXPECT_EQ(Var("_TITLE"), "New title");
  EXPECT_EQ(desktop.repaints, repaints);
  EXPECT_NE(form.Caption, "New title");
}

}  // namespace
