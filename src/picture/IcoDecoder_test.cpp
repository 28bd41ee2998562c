/*
 * Tests for DecodeIco that build icon files in memory from DIB pieces. They check transparency
 * from the mask and from alpha, and which image is chosen. They also check that PNG entries are
 * skipped or reported, and that every damaged file raises a ScriptError naming the file.
 */
#include <gtest/gtest.h>

#include "base/ScriptError.h"
#include "picture/Picture.h"
#include "support/PictureFiles.h"

using namespace testpic;

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// An icon image: header with the doubled height, palette, colour rows, mask rows.
std::string IconDib(int width, int height, int bits, const std::string& palette,
                    const std::vector<std::string>& colourRows, const std::vector<std::string>& maskRows) {
  // The header gets 2 * height because an icon's header counts the colour rows and the mask rows
  // together: for a 2 x 2 image it says 4.
  return InfoHeader(width, 2 * height, bits) + palette + Rows(colourRows) + Rows(maskRows);
}

// 32-bit pixels of one colour (BGRA bytes), each row given its own alpha.
std::string Row32(int width, uint32_t rgb, int alpha) {
  std::string row;
  // Bytes go blue, green, red, alpha, so 0x0000FF with alpha 0x80 reads back as 0x800000FF.
  for (int x = 0; x < width; ++x) row += Bytes({int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16), alpha});
  return row;
}

// Two real entries, red and green, then fourteen zero entries of four bytes, making the 16 entries
// a 4-bit image addresses.
const std::string kPalette16 = Palette({0xFF0000, 0x00FF00}) + std::string(14 * 4, '\0');

// 2 x 2, 4 bits: red green over green red; the mask hides the top-right pixel.
std::string MaskedIcon() {
  // The high nibble is x = 0, so 0x01 is red then green and 0x10 is green then red. Mask byte 0x40
  // sets the bit for x = 1 in the top row.
  return IconDib(2, 2, 4, kPalette16, {Bytes({0x01}), Bytes({0x10})}, {Bytes({0x40}), Bytes({0x00})});
}

}  // namespace

TEST(IcoDecoderTest, TheMaskMakesPixelsTransparent) {
  TPicture p = DecodeIco(IcoFile({{2, 2, 4, MaskedIcon()}}), "a.ico");
  ASSERT_EQ(p.Width(), 2);
  ASSERT_EQ(p.Height(), 2);
  EXPECT_TRUE(p.HasAlpha());
  EXPECT_EQ(p.Pixel(0, 0), 0xFFFF0000u);
  // Only alpha is checked: the colour under a hidden pixel is not part of the expectation.
  EXPECT_EQ(p.Pixel(1, 0) >> 24, 0u);
  EXPECT_EQ(p.Pixel(0, 1), 0xFF00FF00u);
  EXPECT_EQ(p.Pixel(1, 1), 0xFFFF0000u);
}

TEST(IcoDecoderTest, AlphaChannelWinsOverTheMaskAndMayComeWithoutOne) {
  // Top row half transparent, bottom row opaque; no mask rows at all.
  std::string withAlpha = IconDib(2, 2, 32, "", {Row32(2, 0x0000FF, 0x80), Row32(2, 0x00FF00, 0xFF)}, {});
  TPicture p = DecodeIco(IcoFile({{2, 2, 32, withAlpha}}), "alpha.ico");
  // Alpha 0x80 comes through beside full blue, so colours are not scaled by alpha.
  EXPECT_EQ(p.Pixel(0, 0), 0x800000FFu);
  EXPECT_EQ(p.Pixel(1, 1), 0xFF00FF00u);

  // An alpha channel of zeros is no alpha channel: the mask decides.
  std::string zeroAlpha = IconDib(2, 1, 32, "", {Row32(2, 0xFFFFFF, 0)}, {Bytes({0x80})});
  // Mask byte 0x80 hides x = 0 and leaves x = 1 opaque white.
  TPicture q = DecodeIco(IcoFile({{2, 1, 32, zeroAlpha}}), "zero.ico");
  EXPECT_EQ(q.Pixel(0, 0) >> 24, 0u);
  EXPECT_EQ(q.Pixel(1, 0), 0xFFFFFFFFu);
}

TEST(IcoDecoderTest, LargestImageWinsThenDeepestColours) {
  std::string small = MaskedIcon();
  std::string deep = IconDib(3, 3, 32, "", std::vector<std::string>(3, Row32(3, 0x0000FF, 0xFF)), {});
  std::string shallow =
      IconDib(3, 3, 24, "", std::vector<std::string>(3, Bytes({0, 255, 0, 0, 255, 0, 0, 255, 0})),
              std::vector<std::string>(3, Bytes({0})));
  // Both directory orders must give the 3 x 3, 32-bit image: area 9 beats 4, and at equal area
  // depth 32 beats 24.
  for (const auto& order : {std::vector<IconImage>{{2, 2, 4, small}, {3, 3, 32, deep}, {3, 3, 24, shallow}},
                            std::vector<IconImage>{{3, 3, 24, shallow}, {3, 3, 32, deep}, {2, 2, 4, small}}}) {
    TPicture p = DecodeIco(IcoFile(order), "many.ico");
    ASSERT_EQ(p.Width(), 3);
    EXPECT_EQ(p.Pixel(2, 2), 0xFF0000FFu);
  }
}

TEST(IcoDecoderTest, PngImagesArePassedOverOrReported) {
  std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(40, '\x01');
  // The PNG entry is dropped before sizes are compared, so the 2 x 2 image is shown.
  TPicture p = DecodeIco(IcoFile({{0, 0, 32, png}, {2, 2, 4, MaskedIcon()}}), "mixed.ico");
  EXPECT_EQ(p.Width(), 2);
  try {
    DecodeIco(IcoFile({{0, 0, 32, png}}), "png.ico");
    ADD_FAILURE() << "decoded";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Message(), "Cannot load picture png.ico: PNG images inside icons are not supported");
  }
}

TEST(IcoDecoderTest, BrokenIconsRaiseAnErrorNamingTheFile) {
  std::string good = IcoFile({{2, 2, 4, MaskedIcon()}});
  std::string offsetOutside = good;
  // Byte 19 is the second byte of the first entry's image offset; 0x7F there makes the offset at
  // least 0x7F00, past the end of this small file.
  offsetOutside[6 + 12 + 1] = '\x7F';
  // Dropping the last eight bytes is expected to leave the colour rows whole and cut into the
  // mask.
  std::string noMask = IcoFile({{2, 2, 4, MaskedIcon().substr(0, MaskedIcon().size() - 8)}});
  std::string topDown = IcoFile({{2, 2, 24, InfoHeader(2, -4, 24) + std::string(64, '\0')}});
  const struct {
    const char* name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"empty", "", "the file ends inside the icon header"},
      {"a bitmap", Bmp24(1, 1, {0xFFFFFFFF}), "not an icon file"},
      {"no images", Bytes({0, 0, 1, 0, 0, 0}), "the icon holds no images"},
      {"directory cut", good.substr(0, 12), "the file ends inside the icon directory"},
      {"image outside the file", offsetOutside, "the file ends inside the icon image"},
      {"mask missing", noMask, "the file ends inside the icon mask"},
      {"top-down image", topDown, "an icon image cannot be stored top-down"},
  };
  for (const auto& c : cases) {
    try {
      DecodeIco(c.file, "bad.ico");
      ADD_FAILURE() << c.name << ": decoded";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Message(), std::string("Cannot load picture bad.ico: ") + c.reason) << c.name;
    }
  }
}

TEST(IcoDecoderTest, DamagedCopiesNeverCrash) {
  std::string deep = IconDib(3, 3, 32, "", std::vector<std::string>(3, Row32(3, 0x0000FF, 0xFF)), {});
  for (const std::string& good : {IcoFile({{2, 2, 4, MaskedIcon()}, {3, 3, 32, deep}}), IcoFile({{2, 2, 4, MaskedIcon()}})}) {
    ForEachDamagedCopy(good, 3000, [](const std::string& copy) {
      try {
        TPicture p = DecodeIco(copy, "f.ico");
        // A copy that decodes must still hold exactly one pixel per width times height.
        EXPECT_EQ(p.Pixels().size(), static_cast<size_t>(p.Width()) * p.Height());
      } catch (const ScriptError& e) {
        EXPECT_NE(e.Message().find("f.ico"), std::string::npos) << e.Message();
      }
    });
  }
}
