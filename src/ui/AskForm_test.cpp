/*
 * Checks the ask dialog on three points: it reloads its background and takes the picture's size at
 * every call; a failed load leaves an empty picture and the old size; a clicked image button
 * closes the dialog with its result code.
 */
#include "ui/AskForm.h"

#include <gtest/gtest.h>

#include "base/ScriptError.h"
#include "support/PictureFiles.h"
#include "support/ScriptFixture.h"

using AskFormTest = ScriptFixture;

TEST_F(AskFormTest, SetBackgroundReloadsEveryTimeAndSizesTheDialog) {
  TMyAskForm dialog;
  testpic::WriteFile("bg.bmp", testpic::SolidBmp(40, 30, 0x336699));
  dialog.SetBackground("bg.bmp");
  EXPECT_EQ(dialog.Width, 40);
  EXPECT_EQ(dialog.Height, 30);
  auto first = dialog.Background;

  // The same name is read again: the dialog keeps no file name.
  testpic::WriteFile("bg.bmp", testpic::SolidBmp(20, 10, 0x336699));
  dialog.SetBackground("bg.bmp");
  // A fresh load gives a different picture object.
  EXPECT_NE(dialog.Background, first);
  EXPECT_EQ(dialog.Width, 20);
  EXPECT_EQ(dialog.Height, 10);
}

TEST_F(AskFormTest, FailedBackgroundLeavesNoPictureAndKeepsTheSize) {
  TMyAskForm dialog;
  testpic::WriteFile("bg.bmp", testpic::SolidBmp(40, 30, 0x336699));
  dialog.SetBackground("bg.bmp");
  // A file that starts like a bitmap but holds nothing more must fail to load.
  WriteFile("broken.bmp", "BMxx");
  EXPECT_THROW(dialog.SetBackground("broken.bmp"), ScriptError);
  ASSERT_NE(dialog.Background, nullptr);
  EXPECT_TRUE(dialog.Background->Empty());
  EXPECT_EQ(dialog.Width, 40);
  EXPECT_THROW(dialog.SetBackground("missing.bmp"), ScriptError);
}

TEST_F(AskFormTest, ImageButtonClickClosesTheDialogWithItsResult) {
  TMyAskForm dialog;
  testpic::WriteFile("ok.bmp", testpic::SolidBmp(10, 10, 0x336699));
  TGraphicButton& button = dialog.AddImageButton();
  EXPECT_EQ(button.Owner, &dialog);
  button.ResultCode = 2;
  button.LoadStateImage(1, "ok.bmp");
  button.ShowState(1);
  // A move over the button, a left press and the click come in the order a real click delivers
  // them.
  button.ButtonMouseMove(false, 5, 5);
  button.ButtonMouseDown(TMouseButton::Left, 5, 5);
  button.ButtonClick();
  EXPECT_EQ(dialog.ModalResult, 2);
  EXPECT_FALSE(button.Pressed);
}
