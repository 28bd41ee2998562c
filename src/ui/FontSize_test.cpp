#include "ui/FontSize.h"

#include <gtest/gtest.h>

namespace {

TEST(FontSizeTest, PointsBecomePixelsAtTheDisplaysResolution) {
  const struct {
    int points, dpi, pixels;
  } rows[] = {
      {8, 96, 11},    {9, 96, 12},   {10, 96, 13}, {12, 96, 16}, {10, 144, 20}, {8, 192, 21}, {10, 192, 27},
      {0, 96, 11},      // 0 means 8 points
      {-10, 96, 13},    // a negative size counts as its absolute value
      {100000, 96, 500}, {1000, 96, 500},  // at most 500 pixels
      {1, 20, 1},       // at least one
  };
  for (const auto& r : rows) EXPECT_EQ(FontPixelHeight(r.points, r.dpi), r.pixels) << r.points << " pt at " << r.dpi;
}

}  // namespace
