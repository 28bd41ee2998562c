/*
 * Draws pictures through the cache into a small white memory bitmap and reads the pixels back to
 * check cutting, blending and when cached pictures are let go.
 */
#include "desktop/win32/Win32Pictures.h"

#include <gtest/gtest.h>

namespace {

// Draws into a 4 x 2 white bitmap and reads its pixels back as GDI colours.
class PictureDrawingTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the screen DC, then the memory DC, then the bitmap
  // exist before it is selected and filled.
  PictureDrawingTest() : target(::CreateCompatibleBitmap(screen.get(), 4, 2)), selected(dc.get(), target.get()) {
    RECT all{0, 0, 4, 2};
    win32ui::TBrushHandle white(::CreateSolidBrush(RGB(255, 255, 255)));
    ::FillRect(dc.get(), &all, white.get());
  }
  COLORREF At(int x, int y) { return ::GetPixel(dc.get(), x, y); }

  win32ui::TWindowDc screen{nullptr};
  win32ui::TMemoryDc dc{screen.get()};
  win32ui::TBitmapHandle target;
  win32ui::TSelection selected;
  win32ui::TPictureCache cache;
};

TEST_F(PictureDrawingTest, OpaquePictureIsCopiedAndCutToTheGivenWidth) {
  auto picture = std::make_shared<TPicture>(3, 1);
  // Pixels are 0xAARRGGBB, so 0xFFFF0000 is opaque red and reads back as RGB(255, 0, 0).
  picture->SetPixel(0, 0, 0xFFFF0000);
  picture->SetPixel(1, 0, 0xFF00FF00);
  picture->SetPixel(2, 0, 0xFF0000FF);
  cache.Draw(dc.get(), picture, 1, 1, 2, 1);  // a progress picture uncovered to width 2
  EXPECT_EQ(At(0, 1), RGB(255, 255, 255));
  EXPECT_EQ(At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(At(2, 1), RGB(0, 255, 0));
  EXPECT_EQ(At(3, 1), RGB(255, 255, 255));  // cut off
  EXPECT_EQ(At(1, 0), RGB(255, 255, 255));

  cache.Draw(dc.get(), picture, 0, 0, 0, 1);  // width 0 shows nothing
  EXPECT_EQ(At(0, 0), RGB(255, 255, 255));
}

TEST_F(PictureDrawingTest, TransparentPictureIsBlended) {
  auto picture = std::make_shared<TPicture>(2, 1);
  picture->SetHasAlpha(true);
  picture->SetPixel(0, 0, 0x00000000);  // fully transparent
  picture->SetPixel(1, 0, 0x80000000);  // half black
  cache.Draw(dc.get(), picture, 0, 0);
  EXPECT_EQ(At(0, 0), RGB(255, 255, 255));
  const COLORREF half = At(1, 0);
  // Premultiplied black at alpha 0x80 over white leaves about 255 × (1 − 128/255) ≈ 127 per
  // channel.
  EXPECT_NEAR(GetRValue(half), 127, 2);
  EXPECT_NEAR(GetGValue(half), 127, 2);
}

TEST_F(PictureDrawingTest, CacheForgetsPicturesNoOneElseHolds) {
  auto picture = std::make_shared<TPicture>(1, 1);
  // The weak_ptr watches the picture without keeping it alive.
  std::weak_ptr<TPicture> watch = picture;
  cache.Draw(dc.get(), picture, 0, 0);
  cache.DropUnused();
  EXPECT_FALSE(watch.expired());  // still held here
  picture.reset();
  EXPECT_FALSE(watch.expired());  // the cache keeps it until told
  cache.DropUnused();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
