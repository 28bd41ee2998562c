#pragma once
// Builds small picture files byte by byte for tests: BMP files of every
// layout the decoder reads, icons, and JPEG files through libjpeg's own
// compressor. Pixels are given as 0xAARRGGBB, rows top to bottom.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace testpic {

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A BITMAPINFOHEADER (40 bytes).
inline std::string InfoHeader(int32_t width, int32_t height, int bits, uint32_t compression = 0,
                              uint32_t colorsUsed = 0) {
  std::string h;
  Put32(h, 40);
  Put32(h, static_cast<uint32_t>(width));
  Put32(h, static_cast<uint32_t>(height));
  Put16(h, 1);
  Put16(h, static_cast<uint32_t>(bits));
  Put32(h, compression);
  Put32(h, 0);  // image size
  Put32(h, 2835);
  Put32(h, 2835);
  Put32(h, colorsUsed);
  Put32(h, 0);
  return h;
}

// A palette of RGBQUAD entries from 0x00RRGGBB colours.
inline std::string Palette(const std::vector<uint32_t>& rgb) {
  std::string p;
  for (uint32_t c : rgb) Put32(p, c & 0xFFFFFF);
  return p;
}

// Rows of bytes padded to four, given top to bottom, stored bottom-up unless topDown.
inline std::string Rows(const std::vector<std::string>& topToBottom, bool topDown = false) {
  std::string out;
  for (size_t i = 0; i < topToBottom.size(); ++i) {
    std::string row = topToBottom[topDown ? i : topToBottom.size() - 1 - i];
    while (row.size() % 4) row += '\0';
    out += row;
  }
  return out;
}

// File header + DIB (header, masks, palette) + pixel bytes.
inline std::string BmpFile(const std::string& dibHeaderAndColours, const std::string& pixels) {
  std::string f = "BM";
  Put32(f, static_cast<uint32_t>(14 + dibHeaderAndColours.size() + pixels.size()));
  Put32(f, 0);
  Put32(f, static_cast<uint32_t>(14 + dibHeaderAndColours.size()));
  return f + dibHeaderAndColours + pixels;
}

// A 24-bit bitmap of the given opaque pixels.
inline std::string Bmp24(int width, int height, const std::vector<uint32_t>& argb) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      uint32_t c = argb[static_cast<size_t>(y * width + x)];
      row += static_cast<char>(c & 0xFF);
      row += static_cast<char>(c >> 8 & 0xFF);
      row += static_cast<char>(c >> 16 & 0xFF);
    }
    rows.push_back(row);
  }
  return BmpFile(InfoHeader(width, height, 24), Rows(rows));
}

// A single-colour 24-bit bitmap.
inline std::string SolidBmp(int width, int height, uint32_t rgb) {
  return Bmp24(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), rgb | 0xFF000000u));
}

// An icon file of the given images (each a DIB: header with doubled height,
// palette, colour rows, mask rows; or a PNG stream). The directory's sizes are
// taken from the given widths and heights.
struct IconImage {
  int width;
  int height;
  int bits;
  std::string data;
};
inline std::string IcoFile(const std::vector<IconImage>& images) {
  std::string f;
  Put16(f, 0);
  Put16(f, 1);
  Put16(f, static_cast<uint32_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const IconImage& i : images) {
    f += static_cast<char>(i.width & 0xFF);
    f += static_cast<char>(i.height & 0xFF);
    f += '\0';
    f += '\0';
    Put16(f, 1);
    Put16(f, static_cast<uint32_t>(i.bits));
    Put32(f, static_cast<uint32_t>(i.data.size()));
    Put32(f, offset);
    offset += static_cast<uint32_t>(i.data.size());
  }
  for (const IconImage& i : images) f += i.data;
  return f;
}

// A JPEG made by libjpeg's compressor: components 1 (grey), 3 (RGB) or 4
// (CMYK, written as Adobe does: inverted). samples holds the rows top to bottom.
inline std::string Jpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                        int quality = 100) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&samples[static_cast<size_t>(info.next_scanline) * width * components]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

inline std::string SolidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> samples;
  for (int i = 0; i < width * height; ++i) samples.insert(samples.end(), {r, g, b});
  return Jpeg(width, height, 3, samples);
}

// Damaged copies of a good file: every proper prefix, then copies with a few
// bytes overwritten at random (a fixed seed, so failures repeat).
template <typename Visit>
void ForEachDamagedCopy(const std::string& good, int mutations, Visit visit) {
  for (size_t n = 0; n < good.size(); ++n) visit(good.substr(0, n));
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int i = 0; i < mutations; ++i) {
    std::string copy = good;
    int changes = 1 + static_cast<int>(next() % 4);
    for (int c = 0; c < changes; ++c) {
      // Headers are where damage matters most: half the changes land there.
      size_t span = next() % 2 ? std::min<size_t>(copy.size(), 64) : copy.size();
      copy[next() % span] = static_cast<char>(next());
    }
    visit(copy);
  }
}

inline void WriteFile(const std::string& nativeName, const std::string& content) {
  std::ofstream out(nativeName, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + nativeName);
}

}  // namespace testpic
