#include <gtest/gtest.h>

#include <cstdlib>

#include "base/ScriptError.h"
#include "picture/Picture.h"
#include "support/PictureFiles.h"

using namespace testpic;

namespace {

// JPEG is lossy: channels within a small distance count as equal.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
  for (int shift : {0, 8, 16, 24}) {
    int a = static_cast<int>(actual >> shift & 0xFF), e = static_cast<int>(expected >> shift & 0xFF);
    if (std::abs(a - e) > 6)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

// 16 x 8: left half red, right half blue.
std::string TwoHalves() {
  std::vector<uint8_t> samples;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) samples.insert(samples.end(), x < 8 ? std::initializer_list<uint8_t>{255, 0, 0}
                                                                    : std::initializer_list<uint8_t>{0, 0, 255});
  return Jpeg(16, 8, 3, samples);
}

// Offset of the frame header's height field (after FFC0, length, precision).
size_t FrameSizeOffset(const std::string& jpeg) {
  size_t sof = jpeg.find("\xFF\xC0");
  return sof == std::string::npos ? sof : sof + 5;
}

std::string ExpectFailure(const std::string& data) {
  try {
    DecodeJpeg(data, "C:\\skin\\bad.jpg");
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Message().rfind("Cannot load picture C:\\skin\\bad.jpg: ", 0), 0u) << e.Message();
    return e.Message();
  }
  ADD_FAILURE() << "decoded";
  return "";
}

}  // namespace

TEST(JpegDecoderTest, ColourPictureKeepsItsSizeAndColours) {
  TPicture p = DecodeJpeg(TwoHalves(), "halves.jpg");
  ASSERT_EQ(p.Width(), 16);
  ASSERT_EQ(p.Height(), 8);
  EXPECT_FALSE(p.HasAlpha());
  for (int y : {0, 7}) {
    EXPECT_TRUE(Near(p.Pixel(1, y), 0xFFFF0000));
    EXPECT_TRUE(Near(p.Pixel(14, y), 0xFF0000FF));
  }
}

TEST(JpegDecoderTest, GreyAndCmykPicturesBecomeOpaqueRgb) {
  TPicture grey = DecodeJpeg(Jpeg(4, 4, 1, std::vector<uint8_t>(16, 0x80)), "grey.jpg");
  EXPECT_TRUE(Near(grey.Pixel(2, 2), 0xFF808080));

  // Adobe writes CMYK inverted: 255 means no ink. Pure red is no cyan, full
  // magenta and yellow, no black.
  std::vector<uint8_t> red;
  for (int i = 0; i < 16; ++i) red.insert(red.end(), {255, 0, 0, 255});
  TPicture cmyk = DecodeJpeg(Jpeg(4, 4, 4, red), "cmyk.jpg");
  EXPECT_TRUE(Near(cmyk.Pixel(1, 1), 0xFFFF0000));
}

TEST(JpegDecoderTest, DamagedFilesRaiseInsteadOfEndingTheProgram) {
  std::string good = TwoHalves();
  EXPECT_NE(ExpectFailure("").find("Empty input file"), std::string::npos);
  EXPECT_NE(ExpectFailure("GIF89a and more").find("Not a JPEG file"), std::string::npos);
  // Cut inside the compressed data: libjpeg would pad it with grey.
  EXPECT_NE(ExpectFailure(good.substr(0, good.size() - 40)).find("Premature end of JPEG file"), std::string::npos);

  std::string huge = good;
  size_t at = FrameSizeOffset(huge);
  ASSERT_NE(at, std::string::npos);
  huge.replace(at, 4, "\x75\x30\x75\x30");  // 30000 x 30000 claimed by a file of a few hundred bytes
  EXPECT_NE(ExpectFailure(huge).find("the picture is too large (30000x30000)"), std::string::npos);
}

TEST(JpegDecoderTest, DamagedCopiesNeverCrash) {
  std::string good = Jpeg(8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 0x40), 50);
  ForEachDamagedCopy(good, 1500, [](const std::string& copy) {
    try {
      TPicture p = DecodeJpeg(copy, "f.jpg");
      EXPECT_EQ(p.Pixels().size(), static_cast<size_t>(p.Width()) * p.Height());
    } catch (const ScriptError& e) {
      EXPECT_NE(e.Message().find("f.jpg"), std::string::npos) << e.Message();
    }
  });
  // Every cut before the end-of-image mark fails.
  for (size_t n = 0; n + 2 < good.size(); ++n) EXPECT_THROW(DecodeJpeg(good.substr(0, n), "cut.jpg"), ScriptError) << n;
}
