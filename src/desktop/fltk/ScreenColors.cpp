#include "desktop/fltk/ScreenColors.h"

#include <array>

namespace {

// Indexed by the system colour number (scroll bar 0 ... menu bar 30).
constexpr std::array<TRgb, 31> kSystemColors = {{
    {212, 208, 200},  // scroll bar
    {58, 110, 165},   // desktop
    {10, 36, 106},    // active caption
    {128, 128, 128},  // inactive caption
    {212, 208, 200},  // menu
    {255, 255, 255},  // window
    {0, 0, 0},        // window frame
    {0, 0, 0},        // menu text
    {0, 0, 0},        // window text
    {255, 255, 255},  // caption text
    {212, 208, 200},  // active border
    {212, 208, 200},  // inactive border
    {128, 128, 128},  // application workspace
    {10, 36, 106},    // highlight
    {255, 255, 255},  // highlighted text
    {212, 208, 200},  // button face
    {128, 128, 128},  // button shadow
    {128, 128, 128},  // grey text
    {0, 0, 0},        // button text
    {212, 208, 200},  // inactive caption text
    {255, 255, 255},  // button highlight
    {64, 64, 64},     // 3D dark shadow
    {212, 208, 200},  // 3D light
    {0, 0, 0},        // tooltip text
    {255, 255, 225},  // tooltip background
    {0, 0, 0},        // (unused number)
    {0, 0, 128},      // hot-tracked item
    {166, 202, 240},  // active caption gradient
    {192, 192, 192},  // inactive caption gradient
    {49, 106, 197},   // highlighted menu item
    {212, 208, 200},  // menu bar
}};

}  // namespace

TRgb ColorValueToRgb(int32_t color) {
  auto value = static_cast<uint32_t>(color);
  if (value & 0x80000000u) {
    // An unknown system colour number reads as black, as the system answers.
    uint32_t index = value & 0xFFu;
    return index < kSystemColors.size() ? kSystemColors[index] : TRgb{};
  }
  return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
          static_cast<uint8_t>((value >> 16) & 0xFF)};
}
