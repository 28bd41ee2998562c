#pragma once
// Helpers shared by the picture decoders: the error every damaged file gets,
// the size limit checked before any pixel memory is allocated, bounds-checked
// little-endian reads, and the device-independent bitmap that both BMP files
// and icons are made of.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "picture/Picture.h"

namespace picture {

// A picture larger than this is refused before its pixels are allocated: a
// header of a few bytes must not be able to claim gigabytes.
constexpr int64_t kMaxPixels = int64_t{1} << 25;
constexpr int64_t kMaxSide = 32767;

// Raises "Cannot load picture <file>: <reason>".
[[noreturn]] void Fail(const std::string& fileName, const std::string& reason);

// Raises unless 0 < width, height <= kMaxSide and width * height <= kMaxPixels.
void CheckDimensions(int64_t width, int64_t height, const std::string& fileName);

// Reads at absolute offsets of one block of bytes; reading past its end
// raises the damaged-file error with the given reason.
class TByteReader {
 public:
  TByteReader(std::string_view data, const std::string& fileName) : data_(data), fileName_(fileName) {}

  size_t Size() const { return data_.size(); }
  bool Has(size_t offset, size_t count) const { return offset <= data_.size() && count <= data_.size() - offset; }
  void Require(size_t offset, size_t count, const char* what) const;

  uint8_t U8(size_t offset) const;
  uint16_t U16(size_t offset) const;
  uint32_t U32(size_t offset) const;
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  std::string_view Bytes(size_t offset, size_t count, const char* what) const;

  const std::string& FileName() const { return fileName_; }

 private:
  std::string_view data_;
  const std::string& fileName_;
};

// A device-independent bitmap: header, optional colour masks, palette, pixels.
struct TDibSource {
  std::string_view data;  // from the bitmap header to the end of what belongs to it
  // Offset of the pixel rows within data; absent: right after masks and palette.
  std::optional<size_t> pixelOffset;
  // Icon image: the header's height covers the colour rows and the AND mask
  // that follows them; a 32-bit image's fourth byte is alpha.
  bool icon = false;
};

TPicture DecodeDib(const TDibSource& source, const std::string& fileName);

}  // namespace picture
