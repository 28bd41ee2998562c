// BMP files: a 14-byte file header that says where the pixel rows start,
// then a device-independent bitmap.

#include "picture/PictureDecoding.h"

TPicture DecodeBmp(const std::string& data, const std::string& fileName) {
  picture::TByteReader in(data, fileName);
  if (data.size() < 2 || data[0] != 'B' || data[1] != 'M') picture::Fail(fileName, "not a bitmap file");
  in.Require(0, 14, "file header");
  uint32_t pixelOffset = in.U32(10);
  picture::TDibSource dib;
  dib.data = std::string_view(data).substr(14);
  // Some writers leave the offset 0: the rows then follow the palette.
  if (pixelOffset != 0) {
    if (pixelOffset < 14) picture::Fail(fileName, "the pixel data offset points into the file header");
    dib.pixelOffset = pixelOffset - 14;
  }
  return picture::DecodeDib(dib, fileName);
}
