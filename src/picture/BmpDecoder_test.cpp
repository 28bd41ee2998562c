/*
 * Tests DecodeBmp on files built in memory with the testpic helpers. Most layouts encode the same
 * 3 x 2 picture, so a single expected pixel list checks them all. Other tests cover 1-bit packing
 * with row padding, RLE jumps and clipping, palette indices past the declared colours, the error
 * text for each kind of broken file, and damaged or cut copies. Failures reach the tests as
 * ScriptError, whose message starts with "Cannot load picture " and the file name.
 */
#include <gtest/gtest.h>

#include "base/ScriptError.h"
#include "picture/Picture.h"
#include "support/PictureFiles.h"

using namespace testpic;

namespace {

// Opaque colours with 0xFF in the top byte, as the decoder writes for every BMP pixel; K is also
// what skipped RLE pixels and out-of-range indices become.
constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000, Y = 0xFFFFFF00;
// The 3 x 2 picture most layouts below encode: R G B over W K Y.
const std::vector<uint32_t> kSixColours = {R, G, B, W, K, Y};

// Pixels in reading order, top line first and left to right, so the list can be compared whatever
// order the file stores its rows in.
std::vector<uint32_t> PixelsOf(const TPicture& p) {
  std::vector<uint32_t> out;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) out.push_back(p.Pixel(x, y));
  return out;
}

// Small ints as raw bytes; values above 127 wrap into negative chars, which the decoder reads back
// as unsigned.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// The red, green and blue masks in the order ReadColours reads them after a short header.
std::string Masks(uint32_t r, uint32_t g, uint32_t b) {
  std::string m;
  Put32(m, r);
  Put32(m, g);
  Put32(m, b);
  return m;
}

// Palette order for the indexed layouts: R G B W K Y.
const std::string kPalette = Palette({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00});

// A 3 x 2 bottom-up paletted file of 6 colours; compression 1 (RLE8) goes with 8 bits, and 2
// (RLE4) with anything else.
std::string RleFile(int bits, const std::string& runs) {
  return BmpFile(InfoHeader(3, 2, bits, bits == 8 ? 1 : 2, 6) + kPalette, runs);
}

// The 12-byte core header: size, width 3, height 2, a field at offset 8 that ReadHeader skips,
// then 8 bits per pixel.
std::string CoreHeaderFile() {
  std::string h;
  Put32(h, 12);
  Put16(h, 3);
  Put16(h, 2);
  Put16(h, 1);
  Put16(h, 8);
  // Entries are 3 bytes each, blue first, giving R G B W K Y.
  std::string palette = Bytes({0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 255});
  // The core header has no colour count, so ReadColours wants 1 << 8 = 256 entries of 3 bytes,
  // which is 768 bytes.
  palette.resize(3 * 256, '\0');
  return BmpFile(h + palette, Rows({Bytes({0, 1, 2}), Bytes({3, 4, 5})}));
}

std::string V5HeaderFile() {
  // A 124-byte header carries its colour masks inside (here 5-6-5).
  std::string h = InfoHeader(3, 2, 16, 3);
  // A header size of 124 is 52 or more, so the masks are read from offset 40 inside the header,
  // not after it.
  h.replace(0, 4, Bytes({124, 0, 0, 0}));
  h += Masks(0xF800, 0x07E0, 0x001F);
  // Padding to the full 124 bytes lets the header's Require(0, 124) pass.
  h.resize(124, '\0');
  return BmpFile(h, Rows({Bytes({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}), Bytes({0xFF, 0xFF, 0, 0, 0xE0, 0xFF})}));
}

}  // namespace

// Every case must give 3 x 2 pixels with no alpha, equal to kSixColours. A thrown ScriptError is
// reported under the case's name, so the loop goes on to the other layouts.
TEST(BmpDecoderTest, EveryLayoutDecodesToTheSamePixels) {
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"24-bit bottom-up", Bmp24(3, 2, kSixColours)},
      {"24-bit top-down",
       BmpFile(InfoHeader(3, -2, 24), Rows({Bytes({0, 0, 255, 0, 255, 0, 255, 0, 0}),
                                            Bytes({255, 255, 255, 0, 0, 0, 0, 255, 255})},
                                           true))},
      {"32-bit BGRX, the fourth byte ignored",
       BmpFile(InfoHeader(3, 2, 32), Rows({Bytes({0, 0, 255, 7, 0, 255, 0, 0, 255, 0, 0, 9}),
                                           Bytes({255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0})}))},
      {"32-bit bit fields, RGBX order",
       BmpFile(InfoHeader(3, 2, 32, 3) + Masks(0xFF, 0xFF00, 0xFF0000),
               Rows({Bytes({255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0}),
                     Bytes({255, 255, 255, 0, 0, 0, 0, 0, 255, 255, 0, 0})}))},
      {"16-bit 5-5-5", BmpFile(InfoHeader(3, 2, 16), Rows({Bytes({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}),
                                                            Bytes({0xFF, 0x7F, 0x00, 0x00, 0xE0, 0x7F})}))},
      {"16-bit bit fields 5-6-5",
       BmpFile(InfoHeader(3, 2, 16, 3) + Masks(0xF800, 0x07E0, 0x001F),
               Rows({Bytes({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}), Bytes({0xFF, 0xFF, 0x00, 0x00, 0xE0, 0xFF})}))},
      {"16-bit, masks inside a 124-byte header", V5HeaderFile()},
      {"8-bit palette", BmpFile(InfoHeader(3, 2, 8, 0, 6) + kPalette, Rows({Bytes({0, 1, 2}), Bytes({3, 4, 5})}))},
      {"4-bit palette of 16 entries",
       BmpFile(InfoHeader(3, 2, 4) + kPalette + std::string(40, '\0'), Rows({Bytes({0x01, 0x20}), Bytes({0x34, 0x50})}))},
      {"8-bit with the old 12-byte header", CoreHeaderFile()},
      // Bottom line first: a literal run of three (padded to even), end of
      // line, three runs of one, end of bitmap.
      {"RLE8 runs, literals and end marks",
       RleFile(8, Bytes({0, 3, 3, 4, 5, 0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1}))},
      // A literal of three nibbles, end of line, a run of one, a run of two
      // that alternates its nibbles (1 2), end of bitmap.
      {"RLE4 runs and literals", RleFile(4, Bytes({0, 3, 0x34, 0x50, 0, 0, 1, 0x00, 2, 0x12, 0, 1}))},
  };
  for (const auto& c : cases) {
    try {
      TPicture p = DecodeBmp(c.file, "x.bmp");
      EXPECT_EQ(p.Width(), 3) << c.name;
      EXPECT_EQ(p.Height(), 2) << c.name;
      EXPECT_FALSE(p.HasAlpha()) << c.name;
      // Pixels are compared only when the size is right, so a wrong size gives one clear failure.
      if (p.Width() == 3 && p.Height() == 2) {
        EXPECT_EQ(PixelsOf(p), kSixColours) << c.name;
      }
    } catch (const ScriptError& e) {
      ADD_FAILURE() << c.name << ": " << e.Message();
    }
  }
}

// 9 pixels at 1 bit give a stride of (9 + 31) / 32 * 4 = 4 bytes.
TEST(BmpDecoderTest, OneBitPaletteAndRowPadding) {
  // 9 pixels a row spill into a second byte; rows are padded to four bytes.
  std::string file = BmpFile(InfoHeader(9, 2, 1) + Palette({0x000000, 0xFFFFFF}),
                             Rows({Bytes({0xAA, 0x80}), Bytes({0x01, 0x00})}));
  TPicture p = DecodeBmp(file, "one.bmp");
  ASSERT_EQ(p.Width(), 9);
  // Palette index 0 is black and 1 is white. The top row is 0xAA, the bits 1010 1010, then the
  // high bit of 0x80, giving W K W K W K W K W. The bottom row is 0x01, seven 0s and a 1, then a
  // 0, giving K x7, W, K.
  std::vector<uint32_t> expected = {W, K, W, K, W, K, W, K, W, K, K, K, K, K, K, K, W, K};
  EXPECT_EQ(PixelsOf(p), expected);
}

TEST(BmpDecoderTest, RleJumpsLeaveBlackAndClipLongRuns) {
  // Line 0: a run of 5 on a 3-wide line (clipped), end of line; then a jump of
  // (1, 0) on line 1 and one pixel; no end-of-bitmap mark after the last line.
  std::string file = RleFile(8, Bytes({5, 1, 0, 0, 0, 2, 1, 0, 1, 3, 0, 0}));
  TPicture p = DecodeBmp(file, "jump.bmp");
  // The run of 5 of index 1 fills the bottom line with G and loses 2 pixels to clipping. The jump
  // moves x to 1 on the top line, and the single pixel of index 3 is W there. The data then ends
  // with line at 2, which equals the height, so the missing end mark is forgiven.
  std::vector<uint32_t> expected = {K, W, K, G, G, G};
  EXPECT_EQ(PixelsOf(p), expected);
}

TEST(BmpDecoderTest, IndicesPastTheDeclaredPaletteAreBlack) {
  // One colour is declared, so index 200 reads the palette's default opaque black.
  std::string file = BmpFile(InfoHeader(2, 1, 8, 0, 1) + Palette({0xFFFFFF}), Rows({Bytes({0, 200})}));
  EXPECT_EQ(PixelsOf(DecodeBmp(file, "p.bmp")), (std::vector<uint32_t>{W, K}));
}

TEST(BmpDecoderTest, BrokenFilesRaiseAnErrorNamingTheFile) {
  // Each built file has 64 zero bytes after the header, too few for most claimed sizes.
  auto withHeader = [](int32_t w, int32_t h, int bits, uint32_t compression = 0, uint32_t colours = 0) {
    return BmpFile(InfoHeader(w, h, bits, compression, colours), std::string(64, '\0'));
  };
  std::string badHeaderSize = withHeader(2, 2, 24);
  // Byte 14 is the first byte of the bitmap header's size; 20 is neither 12 nor 40 or more, so
  // ReadHeader rejects it.
  badHeaderSize[14] = 20;
  std::string offsetOutside = Bmp24(2, 2, std::vector<uint32_t>(4, W));
  // Byte 10 is the low byte of the pixel offset; raising it points the rows past the data.
  offsetOutside[10] = '\x7F';
  const struct {
    const char* name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a bitmap file"},
      {"another format", "GIF89a....", "not a bitmap file"},
      {"pixel offset into the file header", BmpFile(InfoHeader(1, 1, 24), "1234").replace(10, 1, "\x05"),
       "the pixel data offset points into the file header"},
      {"file header cut", "BM\x10\x00", "the file ends inside the file header"},
      {"bitmap header cut", Bmp24(2, 2, std::vector<uint32_t>(4, W)).substr(0, 30), "the file ends inside"},
      {"unknown header size", badHeaderSize, "unsupported bitmap header size 20"},
      {"pixel offset past the end", offsetOutside, "the file ends inside the pixel data"},
      {"rows missing", Bmp24(4, 4, std::vector<uint32_t>(16, W)).substr(0, 80), "the file ends inside the pixel data"},
      {"huge claim, few bytes", withHeader(5000, 5000, 24), "the file ends inside the pixel data"},
      {"too large", withHeader(40000, 1, 24), "the picture is too large (40000x1)"},
      {"too large, compressed", withHeader(30000, 30000, 8, 1), "the picture is too large (30000x30000)"},
      {"zero width", withHeader(0, 5, 24), "invalid picture size 0x5"},
      {"negative width", withHeader(-3, 5, 24), "invalid picture size -3x5"},
      {"most negative height", withHeader(2, INT32_MIN, 24), "the picture is too large"},
      {"2 bits per pixel", withHeader(2, 2, 2), "unsupported colour depth of 2 bits"},
      {"embedded JPEG", withHeader(2, 2, 24, 4), "unsupported bitmap compression 4"},
      {"RLE8 on 24 bits", withHeader(2, 2, 24, 1), "bitmap compression 1 does not fit 24 bits per pixel"},
      {"RLE top-down", withHeader(2, -2, 8, 1), "does not fit 8 bits per pixel stored top-down"},
      {"bit fields on 8 bits", withHeader(2, 2, 8, 3), "does not fit 8 bits"},
      {"palette too big", withHeader(2, 2, 8, 0, 300), "a palette of 300 colours for 8 bits per pixel"},
      {"palette cut", BmpFile(InfoHeader(2, 2, 8), std::string(10, '\0')), "the file ends inside the palette"},
      {"masks cut", BmpFile(InfoHeader(2, 2, 32, 3), "\xFF"), "the file ends inside the colour masks"},
      {"RLE ends mid-picture", RleFile(8, Bytes({2, 3, 0, 0})), "the file ends inside the pixel data"},
      {"RLE literal cut", RleFile(8, Bytes({0, 9, 1, 2})), "the file ends inside the pixel data"},
  };
  for (const auto& c : cases) {
    try {
      DecodeBmp(c.file, "C:\\skin\\bad.bmp");
      ADD_FAILURE() << c.name << ": decoded";
    } catch (const ScriptError& e) {
      // rfind at position 0 is a prefix test: the message must start with the file's name.
      EXPECT_EQ(e.Message().rfind("Cannot load picture C:\\skin\\bad.bmp: ", 0), 0u) << c.name << ": " << e.Message();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << c.name << ": " << e.Message();
    }
  }
}

// Each damaged copy must either decode to a pixel vector of exactly width x height, or fail with a
// ScriptError that names the file.
TEST(BmpDecoderTest, DamagedCopiesNeverCrash) {
  const std::string goods[] = {
      Bmp24(5, 3, std::vector<uint32_t>(15, Y)),
      BmpFile(InfoHeader(3, 2, 8, 0, 6) + kPalette, Rows({Bytes({0, 1, 2}), Bytes({3, 4, 5})})),
      BmpFile(InfoHeader(3, 2, 16, 3) + Masks(0xF800, 0x07E0, 0x001F), std::string(16, '\x55')),
      RleFile(4, Bytes({0, 3, 0x34, 0x50, 0, 0, 1, 0x00, 2, 0x12, 0, 1})),
      RleFile(8, Bytes({0, 3, 3, 4, 5, 0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1})),
      CoreHeaderFile(),
  };
  for (const std::string& good : goods) {
    int decoded = 0;
    ForEachDamagedCopy(good, 3000, [&](const std::string& copy) {
      try {
        TPicture p = DecodeBmp(copy, "f.bmp");
        EXPECT_EQ(p.Pixels().size(), static_cast<size_t>(p.Width()) * p.Height());
        ++decoded;
      } catch (const ScriptError& e) {
        EXPECT_NE(e.Message().find("f.bmp"), std::string::npos) << e.Message();
      }
    });
    EXPECT_GT(decoded, 0);  // most byte changes in the pixels still decode
  }
}

// Every strict prefix, from 0 bytes up to one byte short, must throw. In an uncompressed file all
// rows are required before decoding, so no cut is forgiven; an RLE file can lose a missing end
// mark after its last line.
TEST(BmpDecoderTest, EveryCutOfAnUncompressedFileFails) {
  std::string good = BmpFile(InfoHeader(3, 2, 8, 0, 6) + kPalette, Rows({Bytes({0, 1, 2}), Bytes({3, 4, 5})}));
  // At n = 0 the check for "BM" fails first; longer cuts fail inside the file header, the bitmap
  // header, the palette or the rows.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_THROW(DecodeBmp(good.substr(0, n), "cut.bmp"), ScriptError) << n;
}
