/*
 * Checks TPicture::LoadFromFile: the decoder follows the file extension in any letter case, names
 * go through the Windows-style resolver, and each bad name or content raises a ScriptError with a
 * fixed text. The fixture holds a TTempFolder for the length of each test.
 */
#include "picture/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/ScriptError.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace {

class PictureTest : public ::testing::Test {
 protected:
  // Returns the message of the ScriptError the load raises, or "(loaded)" when it succeeds, so one
  // EXPECT_EQ checks both the outcome and the text.
  static std::string ErrorOf(const std::string& name) {
    try {
      TPicture::LoadFromFile(name);
    } catch (const ScriptError& e) {
      return e.Message();
    }
    return "(loaded)";
  }
  TTempFolder temp;
};

}  // namespace

TEST_F(PictureTest, FormatFollowsTheExtensionInAnyLetterCase) {
  testpic::WriteFile("a.bmp", testpic::SolidBmp(3, 2, 0x102030));
  testpic::WriteFile("b.jpeg", testpic::SolidJpeg(5, 4, 0, 0, 0));
  testpic::WriteFile("c.jpg", testpic::SolidJpeg(6, 1, 0, 0, 0));
  const struct {
    const char* name;
    int width, height;
  } cases[] = {{"a.bmp", 3, 2}, {"A.BMP", 3, 2}, {"b.JpEg", 5, 4}, {"sub\\..\\c.jpg", 6, 1}};
  // The folder must exist for "sub\..\c.jpg" to resolve, since ".." is taken after "sub".
  std::filesystem::create_directory("sub");
  for (const auto& c : cases) {
    auto p = TPicture::LoadFromFile(c.name);
    EXPECT_EQ(p->Width(), c.width) << c.name;
    EXPECT_EQ(p->Height(), c.height) << c.name;
  }
  // The loaded pixel carries an opaque alpha byte above the written colour 0x102030.
  EXPECT_EQ(TPicture::LoadFromFile("a.bmp")->Pixel(2, 1), 0xFF102030u);
}

TEST_F(PictureTest, UnknownMissingAndMisnamedFilesGiveClearErrors) {
  testpic::WriteFile("jpeg.bmp", testpic::SolidJpeg(2, 2, 0, 0, 0));
  EXPECT_EQ(ErrorOf("pic.xyz"), "Unknown picture file extension (.xyz)");
  EXPECT_EQ(ErrorOf("pic.GIF"), "Unknown picture file extension (.GIF)");
  EXPECT_EQ(ErrorOf("noextension"), "Unknown picture file extension (.)");
  EXPECT_EQ(ErrorOf("dir.d\\pic"), "Unknown picture file extension (.)");  // the dot is the folder's
  EXPECT_EQ(ErrorOf("x.wmf"), "Metafile pictures (.wmf) are not supported: x.wmf");
  EXPECT_EQ(ErrorOf("missing.bmp"), "Cannot open file missing.bmp");
  EXPECT_EQ(ErrorOf("jpeg.bmp"), "Cannot load picture jpeg.bmp: not a bitmap file");
}
