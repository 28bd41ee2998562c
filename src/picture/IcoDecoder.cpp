// Icon files: a directory of images of several sizes and colour depths. The
// largest image is shown, the deepest colours breaking ties. Each image is a
// device-independent bitmap with an AND mask (or an alpha channel), or a PNG
// stream, which is not decoded here: such entries are passed over.

#include "picture/PictureDecoding.h"

namespace {

struct TIconCandidate {
  std::string_view image;
  int64_t area = -1;
  int bitCount = 0;

  bool BetterThan(const TIconCandidate& other) const {
    return area != other.area ? area > other.area : bitCount > other.bitCount;
  }
};

bool IsPng(std::string_view image) { return image.substr(0, 4) == "\x89PNG"; }

TIconCandidate Describe(const picture::TByteReader& in, size_t entry) {
  TIconCandidate c;
  c.image = in.Bytes(in.U32(entry + 12), in.U32(entry + 8), "icon image");
  // The directory's sizes use 0 for 256; the bitmap's own header is the
  // better witness when it is there (a cursor's directory holds its hot spot
  // where an icon's holds the colour depth).
  int64_t width = in.U8(entry) == 0 ? 256 : in.U8(entry);
  int64_t height = in.U8(entry + 1) == 0 ? 256 : in.U8(entry + 1);
  picture::TByteReader header(c.image, in.FileName());
  if (header.Has(0, 16) && header.U32(0) >= 40) {
    width = header.I32(4);
    height = header.I32(8) / 2;
    c.bitCount = header.U16(14);
  }
  c.area = width > 0 && height > 0 ? width * height : 0;
  return c;
}

}  // namespace

TPicture DecodeIco(const std::string& data, const std::string& fileName) {
  picture::TByteReader in(data, fileName);
  in.Require(0, 6, "icon header");
  uint16_t type = in.U16(2);
  if (in.U16(0) != 0 || (type != 1 && type != 2)) picture::Fail(fileName, "not an icon file");
  uint16_t count = in.U16(4);
  if (count == 0) picture::Fail(fileName, "the icon holds no images");
  in.Require(6, size_t{16} * count, "icon directory");

  TIconCandidate best;
  bool sawPng = false;
  for (size_t i = 0; i < count; ++i) {
    TIconCandidate c = Describe(in, 6 + 16 * i);
    if (IsPng(c.image)) {
      sawPng = true;
      continue;
    }
    if (c.BetterThan(best)) best = c;
  }
  if (best.area < 0)
    picture::Fail(fileName, sawPng ? "PNG images inside icons are not supported" : "the icon holds no images");
  picture::TDibSource dib;
  dib.data = best.image;
  dib.icon = true;
  return picture::DecodeDib(dib, fileName);
}
