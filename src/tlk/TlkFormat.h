#pragma once
// The TLK V3.0 layout: a 20-byte header, then one 40-byte record per entry,
// then the texts. Every number is a 32-bit little-endian integer. The
// language id, flags and the volume and pitch variances are unsigned: every
// reader of a table shows them as these fields hold them.

#include <bit>
#include <cstdint>
#include <cstring>

namespace tlk {

constexpr int64_t kHeaderSize = 20;
constexpr int64_t kRecordSize = 40;
constexpr size_t kResRefSize = 16;
// Sound names are written with at most this many characters.
constexpr size_t kResRefLength = 8;

// Where each field lies in a record.
constexpr size_t kFlagsAt = 0;
constexpr size_t kResRefAt = 4;
constexpr size_t kVolumeAt = 20;
constexpr size_t kPitchAt = 24;
constexpr size_t kOffsetAt = 28;
constexpr size_t kSizeAt = 32;
constexpr size_t kSoundLengthAt = 36;

// Header and table together: where a table of this many entries puts its texts.
constexpr int64_t TableSize(int64_t entryCount) { return kHeaderSize + kRecordSize * entryCount; }

struct THeader {
  char Signature[4] = {'T', 'L', 'K', ' '};
  char Version[4] = {'V', '3', '.', '0'};
  uint32_t LanguageId = 0;
  int32_t StringCount = 0;
  int32_t StringEntriesOffset = static_cast<int32_t>(kHeaderSize);
};

// One entry record as it lies in the file.
struct TRecord {
  uint32_t Flags = 0;
  char SoundResRef[kResRefSize] = {};
  uint32_t VolumeVariance = 0;
  uint32_t PitchVariance = 0;
  int32_t OffsetToString = 0;
  int32_t StringSize = 0;
  int32_t SoundLength = 0;
};

// Plain copies on little-endian machines, where the compiler would otherwise
// assemble the bytes one by one.
inline int32_t GetLE32(const unsigned char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

inline void PutLE32(unsigned char* p, int32_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &value, 4);
    return;
  }
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

inline THeader DecodeHeader(const unsigned char* p) {
  THeader h;
  std::memcpy(h.Signature, p, 4);
  std::memcpy(h.Version, p + 4, 4);
  h.LanguageId = static_cast<uint32_t>(GetLE32(p + 8));
  h.StringCount = GetLE32(p + 12);
  h.StringEntriesOffset = GetLE32(p + 16);
  return h;
}

inline void EncodeHeader(const THeader& h, unsigned char* p) {
  std::memcpy(p, h.Signature, 4);
  std::memcpy(p + 4, h.Version, 4);
  PutLE32(p + 8, static_cast<int32_t>(h.LanguageId));
  PutLE32(p + 12, h.StringCount);
  PutLE32(p + 16, h.StringEntriesOffset);
}

inline TRecord DecodeRecord(const unsigned char* p) {
  TRecord r;
  r.Flags = static_cast<uint32_t>(GetLE32(p + kFlagsAt));
  std::memcpy(r.SoundResRef, p + kResRefAt, kResRefSize);
  r.VolumeVariance = static_cast<uint32_t>(GetLE32(p + kVolumeAt));
  r.PitchVariance = static_cast<uint32_t>(GetLE32(p + kPitchAt));
  r.OffsetToString = GetLE32(p + kOffsetAt);
  r.StringSize = GetLE32(p + kSizeAt);
  r.SoundLength = GetLE32(p + kSoundLengthAt);
  return r;
}

inline void EncodeRecord(const TRecord& r, unsigned char* p) {
  PutLE32(p + kFlagsAt, static_cast<int32_t>(r.Flags));
  std::memcpy(p + kResRefAt, r.SoundResRef, kResRefSize);
  PutLE32(p + kVolumeAt, static_cast<int32_t>(r.VolumeVariance));
  PutLE32(p + kPitchAt, static_cast<int32_t>(r.PitchVariance));
  PutLE32(p + kOffsetAt, r.OffsetToString);
  PutLE32(p + kSizeAt, r.StringSize);
  PutLE32(p + kSoundLengthAt, r.SoundLength);
}

}  // namespace tlk
