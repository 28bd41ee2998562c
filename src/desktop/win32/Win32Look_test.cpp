/*
 * Checks that colour values pass through as Windows colours or resolve to system colours, and that
 * a script font keeps its face, height and style.
 */
#include "desktop/win32/Win32Look.h"

#include <gtest/gtest.h>

#include "desktop/win32/GdiObjects.h"

namespace {

TEST(Win32LookTest, ColourValuesAreWindowsOwnOrSystemColours) {
  EXPECT_EQ(win32ui::ColorRefOf(0x0000FF), RGB(255, 0, 0));       // $0000FF is red
  // The low byte is red, so 0x72C8E8 reads as R 0xE8, G 0xC8, B 0x72.
  EXPECT_EQ(win32ui::ColorRefOf(0x72C8E8), RGB(0xE8, 0xC8, 0x72));
  EXPECT_EQ(win32ui::ColorRefOf(kColorButtonFace), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(win32ui::ColorRefOf(kColorWindowText), ::GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(win32ui::ColorRefOf(static_cast<int32_t>(0x800000FEu)), RGB(0, 0, 0));  // no such system colour
}

TEST(Win32LookTest, ScriptFontCarriesFaceSizeAndStyle) {
  TFontModel model;
  model.Name = "Arial";
  model.Size = 10;
  model.Bold = true;
  model.Underline = true;
  win32ui::TFontHandle font = win32ui::CreateScriptFont(model, 96);
  ASSERT_TRUE(font);
  LOGFONTW log{};
  ASSERT_NE(::GetObjectW(font.get(), sizeof(log), &log), 0);
  EXPECT_STREQ(log.lfFaceName, L"Arial");
  // Negative, for character height: 10 points at 96 dpi is 10 × 96 / 72 ≈ 13.3, taken to 13
  // pixels.
  EXPECT_EQ(log.lfHeight, -13);
  EXPECT_EQ(log.lfWeight, FW_BOLD);
  EXPECT_TRUE(log.lfUnderline);
  EXPECT_FALSE(log.lfItalic);
  EXPECT_FALSE(log.lfStrikeOut);
}

}  // namespace
