#pragma once
// A decoded picture: straight RGBA pixels, rows top to bottom. Pictures are
// loaded by file extension ("bmp", "ico", "jpg", "jpeg"); a file that cannot
// be read or decoded raises a script error naming the file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPicture {
 public:
  TPicture() = default;
  TPicture(int width, int height);  // transparent black

  // Raises "Unknown picture file extension (.%s)" for other extensions.
  static std::shared_ptr<const TPicture> LoadFromFile(const std::string& cp1250FileName);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Bitmaps and JPEG pictures are opaque; icons may carry transparency.
  bool HasAlpha() const { return hasAlpha_; }
  void SetHasAlpha(bool v) { hasAlpha_ = v; }

  // Pixel (x, y) as 0xAARRGGBB.
  uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void SetPixel(int x, int y, uint32_t argb) { pixels_[static_cast<size_t>(y) * width_ + x] = argb; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  bool hasAlpha_ = false;
  std::vector<uint32_t> pixels_;
};

// Decoders, one per format. Each raises a script error for a damaged file.
TPicture DecodeBmp(const std::string& data, const std::string& cp1250FileName);
TPicture DecodeIco(const std::string& data, const std::string& cp1250FileName);
TPicture DecodeJpeg(const std::string& data, const std::string& cp1250FileName);
