/*
 * Checks the client-area arithmetic three ways: with a border, without one, and when the border
 * leaves no room.
 */
#include "desktop/win32/Win32AskDialog.h"

#include <gtest/gtest.h>

#include "ui/AskForm.h"

namespace {

TEST(AskDialogGeometryTest, BorderTakesTheClassicTitleBarAndFrame) {
  TMyAskForm dialog;
  dialog.Left = 192;
  dialog.Top = 107;
  dialog.Width = 300;
  dialog.Height = 150;
  RECT client = win32ui::AskDialogClientArea(dialog);
  // Worked: 195 = 192 + 3 frame; 129 = 107 + 3 + 19 title bar; 294 = 300 - 2*3; 125 = 150 - 2*3 -
  // 19.
  EXPECT_EQ(client.left, 195);
  EXPECT_EQ(client.top, 129);
  EXPECT_EQ(client.right - client.left, 294);
  EXPECT_EQ(client.bottom - client.top, 125);

  dialog.HasBorder = false;
  client = win32ui::AskDialogClientArea(dialog);
  EXPECT_EQ(client.left, 192);
  EXPECT_EQ(client.top, 107);
  EXPECT_EQ(client.right - client.left, 300);
  EXPECT_EQ(client.bottom - client.top, 150);

  // Too small for the frame: still one pixel each way.
  dialog.HasBorder = true;
  dialog.Width = 4;
  dialog.Height = 10;
  client = win32ui::AskDialogClientArea(dialog);
  // 4 - 6 and 10 - 6 - 19 go negative, so both sides are raised to 1.
  EXPECT_EQ(client.right - client.left, 1);
  EXPECT_EQ(client.bottom - client.top, 1);
}

}  // namespace
