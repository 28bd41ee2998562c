/*
 * Rounds points × dpi / 72 half up: 8 pt at 96 dpi gives (768 + 36) / 72 = 11.
 */
#include "ui/FontSize.h"

#include <algorithm>
#include <cstdlib>

int FontPixelHeight(int points, int dotsPerInch) {
  const long long size = points == 0 ? 8 : std::llabs(static_cast<long long>(points));
  const long long pixels = (size * std::max(dotsPerInch, 1) + 36) / 72;
  return static_cast<int>(std::clamp(pixels, 1LL, 500LL));
}
