// Script pixels and device pixels at the display's scale, and pictures
// drawn at it: unchanged at 100 %, pixel blocks at whole factors, smooth at
// the others.

#include "ui/DisplayScale.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayScaleTest, CoordinatesGoToTheDeviceRounded) {
  const struct {
    int dpi, script, device;
  } rows[] = {
      {96, 0, 0},    {96, 123, 123}, {96, -5, -5},  {192, 10, 20},  {192, -3, -6},  {288, 7, 21},
      {120, 4, 5},   {120, 2, 3},    {120, 1, 1},   {144, 1, 2},    {144, 3, 5},    {168, 4, 7},
      {60, 10, 10},  // below 96: not shrunk
  };
  for (const auto& r : rows) EXPECT_EQ(TDisplayScale(r.dpi).ToDevice(r.script), r.device) << r.dpi << " " << r.script;
}

// Every device pixel belongs to the script pixel whose device span holds it,
// so a click lands on a button exactly where it would at 100 %.
TEST(DisplayScaleTest, DevicePixelsGoBackToTheScriptPixelWhoseSpanHoldsThem) {
  for (int dpi : {96, 120, 144, 168, 192, 240, 288}) {
    const TDisplayScale scale(dpi);
    for (int s = -40; s < 200; ++s)
      for (int d = scale.ToDevice(s); d < scale.ToDevice(s + 1); ++d) ASSERT_EQ(scale.ToScript(d), s) << dpi << " " << d;
  }
  EXPECT_EQ(TDisplayScale(192).ToScript(41), 20);
  EXPECT_EQ(TDisplayScale(192).ToScript(-1), -1);
}

TEST(DisplayScaleTest, WholeFactorsAndTheDesktopsSettings) {
  EXPECT_TRUE(TDisplayScale(96).IsIdentity());
  EXPECT_TRUE(TDisplayScale(192).IsWhole());
  EXPECT_FALSE(TDisplayScale(144).IsWhole());
  const struct {
    int resourceDpi, factor, dpi;
  } rows[] = {
      {0, 0, 96},     // nothing set
      {192, 0, 192},  // Xft.dpi alone
      {144, 0, 144},
      {0, 2, 192},    // GDK_SCALE alone
      {120, 2, 192},  // the factor wins
      {192, 0, 192},
      {0, 99, 96},    // an unusable factor counts as absent
      {72, 0, 96},    // never below 100 %
  };
  for (const auto& r : rows) EXPECT_EQ(DesktopScale(r.resourceDpi, r.factor).DotsPerInch(), r.dpi) << r.resourceDpi << "/" << r.factor;
}

TPicture Checker(int w, int h) {
  TPicture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 40) << 16 | static_cast<uint32_t>(y * 40));
  return p;
}

TEST(DisplayScaleTest, AtOneHundredPercentThePictureIsUnchanged) {
  const TPicture p = Checker(3, 2);
  const TPicture same = ScalePicture(p, TDisplayScale(96));
  EXPECT_EQ(same.Pixels(), p.Pixels());
  EXPECT_EQ(same.Width(), 3);
}

TEST(DisplayScaleTest, WholeFactorsMakeEachPixelABlock) {
  const TPicture p = Checker(3, 2);
  for (int factor : {2, 3}) {
    const TPicture big = ScalePicture(p, TDisplayScale(96 * factor));
    ASSERT_EQ(big.Width(), 3 * factor);
    ASSERT_EQ(big.Height(), 2 * factor);
    for (int y = 0; y < big.Height(); ++y)
      for (int x = 0; x < big.Width(); ++x) ASSERT_EQ(big.Pixel(x, y), p.Pixel(x / factor, y / factor)) << x << "," << y;
  }
}

TEST(DisplayScaleTest, FractionalFactorsBlendNeighboursSmoothly) {
  // Black and white halves, 150 %: 4 x 1 becomes 6 x 2, with a grey between.
  TPicture p(4, 1);
  for (int x = 0; x < 4; ++x) p.SetPixel(x, 0, x < 2 ? 0xFF000000u : 0xFFFFFFFFu);
  const TPicture s = ScalePicture(p, TDisplayScale(144));
  ASSERT_EQ(s.Width(), 6);
  ASSERT_EQ(s.Height(), 2);
  EXPECT_EQ(s.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(s.Pixel(5, 1), 0xFFFFFFFFu);
  const uint32_t middle = s.Pixel(2, 0) & 0xFF;
  const uint32_t next = s.Pixel(3, 0) & 0xFF;
  EXPECT_GT(middle, 0u);
  EXPECT_LT(next, 255u);
  EXPECT_LT(middle, next);  // rising from black to white
  EXPECT_EQ(s.Pixel(2, 0) >> 24, 0xFFu);  // still opaque
}

TEST(DisplayScaleTest, TransparentPixelsLendNoColourWhenBlended) {
  // An opaque red pixel beside a fully transparent green one: the blend is
  // half transparent red, not a red-green mix.
  TPicture p(2, 1);
  p.SetHasAlpha(true);
  p.SetPixel(0, 0, 0xFFFF0000u);
  p.SetPixel(1, 0, 0x0000FF00u);
  const TPicture s = ScalePicture(p, TDisplayScale(144));
  ASSERT_EQ(s.Width(), 3);
  const uint32_t between = s.Pixel(1, 0);
  EXPECT_EQ(between & 0x00FFFFFFu, 0x00FF0000u);
  EXPECT_GT(between >> 24, 0u);
  EXPECT_LT(between >> 24, 255u);
}

TEST(DisplayScaleTest, ScaledPicturesAreMadeOncePerPictureAndScale) {
  TScaledPictures cache;
  auto p = std::make_shared<const TPicture>(Checker(2, 2));
  EXPECT_EQ(cache.For(p, TDisplayScale(96)), p);
  auto twice = cache.For(p, TDisplayScale(192));
  EXPECT_EQ(twice->Width(), 4);
  EXPECT_EQ(cache.For(p, TDisplayScale(192)), twice);
  auto thrice = cache.For(p, TDisplayScale(288));
  EXPECT_EQ(thrice->Width(), 6);
  EXPECT_EQ(cache.For(nullptr, TDisplayScale(192)), nullptr);
  std::weak_ptr<const TPicture> gone = thrice;
  thrice.reset();
  twice.reset();
  p.reset();
  cache.DropUnused();
  EXPECT_TRUE(gone.expired());
}

}  // namespace

namespace {

TEST(DisplayScaleTest, RectanglesAndLabelsKeepTheirNeighbours) {
  const TDisplayScale scale(144);
  // Two 3-pixel stretches side by side stay side by side on the device.
  const TDeviceRect a = RectOnDevice(scale, 1, 0, 3, 2);
  const TDeviceRect b = RectOnDevice(scale, 4, 0, 3, 2);
  EXPECT_EQ(a.Left + a.Width, b.Left);
  EXPECT_EQ(a.Width + b.Width, scale.ToDevice(7) - scale.ToDevice(1));
  TLabelModel label;
  label.Left = 10;
  label.Top = 40;
  label.Width = 100;
  label.Height = 50;
  label.Caption = "x";
  const TLabelModel shown = LabelOnDevice(label, TDisplayScale(192));
  EXPECT_EQ(shown.Left, 20);
  EXPECT_EQ(shown.Top, 80);
  EXPECT_EQ(shown.Width, 200);
  EXPECT_EQ(shown.Height, 100);
  EXPECT_EQ(shown.Font, label.Font);  // points: the view draws them at the scale
  // Text measured on the device is covered when taken back.
  for (int dpi : {120, 144, 192}) {
    const TDisplayScale s(dpi);
    for (int size = 1; size < 60; ++size)
      ASSERT_GE(s.ToDevice(7 + s.SizeToScript(size)) - s.ToDevice(7) + 1, size) << dpi << " " << size;
  }
}

}  // namespace
