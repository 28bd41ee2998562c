#include "desktop/fltk/ScreenColors.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenColorsTest, ValuesAreBlueGreenRedFromTheTopByte) {
  EXPECT_EQ(ColorValueToRgb(0x0000FF), (TRgb{255, 0, 0}));
  EXPECT_EQ(ColorValueToRgb(0xFF0000), (TRgb{0, 0, 255}));
  EXPECT_EQ(ColorValueToRgb(0x123456), (TRgb{0x56, 0x34, 0x12}));
  EXPECT_EQ(ColorValueToRgb(0), (TRgb{0, 0, 0}));
  // Palette flags in the top byte do not change the colour.
  EXPECT_EQ(ColorValueToRgb(0x02FFFFFF), (TRgb{255, 255, 255}));
}

TEST(ScreenColorsTest, SystemColoursUseTheClassicScheme) {
  EXPECT_EQ(ColorValueToRgb(static_cast<int32_t>(0x80000008u)), (TRgb{0, 0, 0}));        // window text
  EXPECT_EQ(ColorValueToRgb(static_cast<int32_t>(0x8000000Fu)), (TRgb{212, 208, 200}));  // button face
  EXPECT_EQ(ColorValueToRgb(static_cast<int32_t>(0x80000005u)), (TRgb{255, 255, 255}));  // window
  EXPECT_EQ(ColorValueToRgb(static_cast<int32_t>(0x800000FFu)), (TRgb{0, 0, 0}));        // no such colour
}

}  // namespace
