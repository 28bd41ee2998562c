/*
 * Raises the shared damaged-picture error, checks picture sizes, and does the bounds-checked
 * little-endian reads for the decoders.
 */
#include "picture/PictureDecoding.h"

#include "base/ScriptError.h"
#include "base/Text.h"

namespace picture {

void Fail(const std::string& fileName, const std::string& reason) {
  throw ScriptError("Cannot load picture " + fileName + ": " + reason);
}

void CheckDimensions(int64_t width, int64_t height, const std::string& fileName) {
  if (width <= 0 || height <= 0)
    Fail(fileName, text::Format("invalid picture size %lldx%lld", static_cast<long long>(width),
                                static_cast<long long>(height)));
  // Sides arrive as int64_t, so width * height cannot overflow: 32767 x 32767, about 1.07e9, is
  // refused by kMaxPixels, 2^25 = 33554432.
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
    Fail(fileName, text::Format("the picture is too large (%lldx%lld)", static_cast<long long>(width),
                                static_cast<long long>(height)));
}

void TByteReader::Require(size_t offset, size_t count, const char* what) const {
  // Has compares count with the bytes left after offset instead of adding the two, so a huge count
  // cannot wrap around.
  if (!Has(offset, count)) Fail(fileName_, std::string("the file ends inside the ") + what);
}

uint8_t TByteReader::U8(size_t offset) const {
  Require(offset, 1, "picture header");
  return static_cast<uint8_t>(data_[offset]);
}

uint16_t TByteReader::U16(size_t offset) const {
  Require(offset, 2, "picture header");
  // Little-endian: bytes 34 12 read as 0x1234.
  return static_cast<uint16_t>(static_cast<uint8_t>(data_[offset]) | static_cast<uint8_t>(data_[offset + 1]) << 8);
}

uint32_t TByteReader::U32(size_t offset) const {
  Require(offset, 4, "picture header");
  // The low half comes first; each U16 repeats a bounds check already passed.
  return static_cast<uint32_t>(U16(offset)) | static_cast<uint32_t>(U16(offset + 2)) << 16;
}

std::string_view TByteReader::Bytes(size_t offset, size_t count, const char* what) const {
  Require(offset, count, what);
  return data_.substr(offset, count);
}

}  // namespace picture
