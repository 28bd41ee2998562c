// The device-independent bitmap inside BMP files and icons: 1, 4 and 8 bits
// with a palette (uncompressed or run-length encoded), 16 and 32 bits with
// colour masks, 24 bits; rows bottom-up or top-down.

#include <array>
#include <bit>
#include <vector>

#include "base/Text.h"
#include "picture/PictureDecoding.h"

namespace picture {
namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
class TChannel {
 public:
  explicit TChannel(uint32_t mask) : mask_(mask) {
    if (mask_ == 0) return;
    shift_ = std::countr_zero(mask_);
    max_ = mask_ >> shift_;
  }
  uint32_t Of(uint32_t pixel) const {
    if (mask_ == 0) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>((pixel & mask_) >> shift_) * 255 / max_);
  }

 private:
  uint32_t mask_;
  int shift_ = 0;
  uint32_t max_ = 1;
};

struct TDibHeader {
  size_t headerSize = 0;
  int64_t width = 0;
  int64_t height = 0;  // rows of colour data (an icon's mask rows not counted)
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = kBiRgb;
  uint32_t colorsUsed = 0;
  size_t paletteEntrySize = 4;
};

TDibHeader ReadHeader(const TByteReader& in, bool icon) {
  TDibHeader h;
  h.headerSize = in.U32(0);
  int64_t height = 0;
  if (h.headerSize == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
    h.width = in.U16(4);
    height = in.U16(6);
    h.bitCount = in.U16(10);
    h.paletteEntrySize = 3;
  } else if (h.headerSize >= 40) {
    in.Require(0, h.headerSize, "bitmap header");
    h.width = in.I32(4);
    height = in.I32(8);
    h.bitCount = in.U16(14);
    h.compression = in.U32(16);
    h.colorsUsed = in.U32(32);
  } else {
    Fail(in.FileName(), text::Format("unsupported bitmap header size %zu", h.headerSize));
  }
  h.topDown = height < 0;
  h.height = h.topDown ? -height : height;
  if (icon) {
    if (h.topDown) Fail(in.FileName(), "an icon image cannot be stored top-down");
    h.height /= 2;  // colour rows, then as many mask rows
  }
  CheckDimensions(h.width, h.height, in.FileName());

  bool known = h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 16 || h.bitCount == 24 ||
               h.bitCount == 32;
  if (!known) Fail(in.FileName(), text::Format("unsupported colour depth of %d bits", h.bitCount));
  bool fits = false;
  switch (h.compression) {
    case kBiRgb: fits = true; break;
    case kBiRle8: fits = h.bitCount == 8 && !h.topDown && !icon; break;
    case kBiRle4: fits = h.bitCount == 4 && !h.topDown && !icon; break;
    case kBiBitfields:
    case kBiAlphaBitfields: fits = h.bitCount == 16 || h.bitCount == 32; break;
    default: Fail(in.FileName(), text::Format("unsupported bitmap compression %u", h.compression));
  }
  if (!fits)
    Fail(in.FileName(), text::Format("bitmap compression %u does not fit %d bits per pixel%s", h.compression,
                                     h.bitCount, h.topDown ? " stored top-down" : ""));
  if (h.bitCount <= 8 && h.colorsUsed > (1u << h.bitCount))
    Fail(in.FileName(), text::Format("a palette of %u colours for %d bits per pixel", h.colorsUsed, h.bitCount));
  return h;
}

struct TColourLayout {
  std::vector<uint32_t> palette = std::vector<uint32_t>(256, kOpaqueBlack);  // indices past the palette are black
  TChannel red{0}, green{0}, blue{0};
  size_t end = 0;  // where masks and palette end
};

TColourLayout ReadColours(const TByteReader& in, const TDibHeader& h) {
  TColourLayout c;
  size_t pos = h.headerSize;
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // 16-bit default: 5 bits a channel
  if (h.bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
    size_t at = pos;
    if (h.headerSize < 52) {  // the masks follow a short header
      size_t count = h.compression == kBiAlphaBitfields ? 4 : 3;
      in.Require(pos, 4 * count, "colour masks");
      pos += 4 * count;
    } else {
      at = 40;  // inside the longer headers
    }
    for (size_t i = 0; i < 3; ++i) masks[i] = in.U32(at + 4 * i);
  }
  c.red = TChannel(masks[0]);
  c.green = TChannel(masks[1]);
  c.blue = TChannel(masks[2]);

  size_t entries = h.colorsUsed;
  if (h.bitCount <= 8 && entries == 0) entries = size_t{1} << h.bitCount;
  std::string_view table = in.Bytes(pos, entries * h.paletteEntrySize, "palette");
  if (h.bitCount <= 8) {
    for (size_t i = 0; i < entries; ++i) {
      const auto* e = reinterpret_cast<const uint8_t*>(table.data() + i * h.paletteEntrySize);
      c.palette[i] = Argb(0xFF, e[2], e[1], e[0]);
    }
  }
  c.end = pos + table.size();
  return c;
}

int64_t Stride(int64_t width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

// One uncompressed row of colour data; alpha is taken from 32-bit pixels only
// for icons.
void DecodeRow(const uint8_t* row, const TDibHeader& h, const TColourLayout& c, bool alpha, TPicture& picture,
               int y) {
  for (int x = 0; x < h.width; ++x) {
    uint32_t argb = kOpaqueBlack;
    switch (h.bitCount) {
      case 1: argb = c.palette[row[x / 8] >> (7 - x % 8) & 1]; break;
      case 4: argb = c.palette[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F]; break;
      case 8: argb = c.palette[row[x]]; break;
      case 16: {
        uint32_t v = static_cast<uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
        argb = Argb(0xFF, c.red.Of(v), c.green.Of(v), c.blue.Of(v));
        break;
      }
      case 24: argb = Argb(0xFF, row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
      case 32: {
        const uint8_t* p = row + 4 * x;
        uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        argb = Argb(alpha ? p[3] : 0xFF, c.red.Of(v), c.green.Of(v), c.blue.Of(v));
        break;
      }
    }
    picture.SetPixel(x, y, argb);
  }
}

// Run-length encoded rows (always bottom-up): pairs of count and value, and
// escapes for end of line, end of bitmap, a jump, and literal runs.
void DecodeRle(const TByteReader& in, size_t offset, const TDibHeader& h, const TColourLayout& c,
               TPicture& picture) {
  const bool four = h.compression == kBiRle4;
  int64_t x = 0;
  int64_t line = 0;  // from the bottom
  auto put = [&](uint8_t index) {
    if (x < h.width && line < h.height) picture.SetPixel(static_cast<int>(x), static_cast<int>(h.height - 1 - line),
                                                         c.palette[index]);
    ++x;
  };
  size_t p = offset;
  for (;;) {
    if (!in.Has(p, 2)) {
      // A missing end-of-bitmap mark after the last line is forgiven.
      if (line >= h.height) return;
      Fail(in.FileName(), "the file ends inside the pixel data");
    }
    uint8_t count = in.U8(p);
    uint8_t value = in.U8(p + 1);
    p += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
      continue;
    }
    switch (value) {
      case 0: x = 0, ++line; break;
      case 1: return;
      case 2: {
        std::string_view jump = in.Bytes(p, 2, "pixel data");
        x += static_cast<uint8_t>(jump[0]);
        line += static_cast<uint8_t>(jump[1]);
        p += 2;
        break;
      }
      default: {
        size_t bytes = four ? (value + 1u) / 2 : value;
        std::string_view literal = in.Bytes(p, bytes, "pixel data");
        for (int i = 0; i < value; ++i) {
          auto b = static_cast<uint8_t>(literal[four ? i / 2 : i]);
          put(four ? (i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
        }
        p += bytes + bytes % 2;  // literal runs keep 16-bit alignment
        break;
      }
    }
  }
}

// An icon's AND mask: a set bit makes the pixel transparent.
void ApplyMask(const TByteReader& in, size_t offset, const TDibHeader& h, TPicture& picture) {
  int64_t stride = Stride(h.width, 1);
  std::string_view mask = in.Bytes(offset, static_cast<size_t>(stride * h.height), "icon mask");
  for (int64_t r = 0; r < h.height; ++r) {
    const auto* row = reinterpret_cast<const uint8_t*>(mask.data() + r * stride);
    int y = static_cast<int>(h.height - 1 - r);
    for (int x = 0; x < h.width; ++x) {
      bool transparent = row[x / 8] >> (7 - x % 8) & 1;
      uint32_t argb = picture.Pixel(x, y);
      picture.SetPixel(x, y, transparent ? argb & 0x00FFFFFFu : argb | 0xFF000000u);
    }
  }
}

bool AnyAlpha(const TPicture& picture) {
  for (uint32_t argb : picture.Pixels())
    if (argb >> 24 != 0) return true;
  return false;
}

}  // namespace

TPicture DecodeDib(const TDibSource& source, const std::string& fileName) {
  TByteReader in(source.data, fileName);
  TDibHeader h = ReadHeader(in, source.icon);
  TColourLayout colours = ReadColours(in, h);
  size_t offset = source.pixelOffset.value_or(colours.end);
  const int width = static_cast<int>(h.width);
  const int height = static_cast<int>(h.height);

  if (h.compression == kBiRle8 || h.compression == kBiRle4) {
    in.Require(offset, 0, "pixel data");
    TPicture picture(width, height);
    // Pixels that the runs skip stay black.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.SetPixel(x, y, kOpaqueBlack);
    DecodeRle(in, offset, h, colours, picture);
    return picture;
  }

  int64_t stride = Stride(h.width, h.bitCount);
  // Checked before the pixels are allocated: the rows must all be there.
  std::string_view rows = in.Bytes(offset, static_cast<size_t>(stride * h.height), "pixel data");
  TPicture picture(width, height);
  const bool alpha = source.icon && h.bitCount == 32;
  for (int64_t r = 0; r < h.height; ++r) {
    int y = static_cast<int>(h.topDown ? r : h.height - 1 - r);
    DecodeRow(reinterpret_cast<const uint8_t*>(rows.data() + r * stride), h, colours, alpha, picture, y);
  }
  if (source.icon) {
    // A 32-bit icon with an alpha channel needs no mask; all others use it.
    if (!(alpha && AnyAlpha(picture))) ApplyMask(in, offset + rows.size(), h, picture);
    picture.SetHasAlpha(true);
  }
  return picture;
}

}  // namespace picture
