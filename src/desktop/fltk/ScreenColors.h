#pragma once
// Colour values as scripts give them (0x00BBGGRR, or a system colour when the
// top bit is set, its index in the low byte) turned into red, green and blue.
// System colours take the classic Windows scheme, so a script written for it
// looks as its author saw it.

#include <cstdint>

struct TRgb {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  bool operator==(const TRgb&) const = default;
};

TRgb ColorValueToRgb(int32_t color);
