/*
 * Converts decoded pictures into 32-bit GDI DIB sections, caches one bitmap per picture address
 * and draws them by BitBlt or, for pictures with alpha, by AlphaBlend. Each entry also holds the
 * picture's shared_ptr, so its address cannot be reused while the entry lives; DropUnused removes
 * entries whose picture only the cache still owns.
 */
#include "desktop/win32/Win32Pictures.h"

#include <algorithm>
#include <cstring>

namespace win32ui {

TBitmapHandle BitmapOfPicture(const TPicture& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.Width();
  info.bmiHeader.biHeight = -picture.Height();  // rows top to bottom, as the picture keeps them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  TBitmapHandle bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return TBitmapHandle();
  // 0xAARRGGBB in memory is the bitmap's B, G, R, A byte order.
  const auto& pixels = picture.Pixels();
  auto* out = static_cast<uint32_t*>(bits);
  if (!picture.HasAlpha()) {
    // Opaque pixels are copied unchanged; the copy takes the picture's pixel vector as filling the
    // Width x Height bitmap exactly.
    std::memcpy(out, pixels.data(), pixels.size() * sizeof(uint32_t));
  } else {
    for (size_t i = 0; i < pixels.size(); ++i) {
      const uint32_t p = pixels[i];
      const uint32_t a = p >> 24;
      // Premultiplies each channel by alpha with rounding: channel 255 at alpha 128 gives (255 ×
      // 128 + 127) / 255 = 128.
      auto scale = [a](uint32_t channel) { return (channel * a + 127) / 255; };
      out[i] = (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
    }
  }
  ::GdiFlush();
  return bitmap;
}

HBITMAP TPictureCache::BitmapFor(const std::shared_ptr<const TPicture>& picture) {
  auto found = entries_.find(picture.get());
  if (found == entries_.end()) {
    TEntry entry{picture, BitmapOfPicture(*picture)};
    // A failed conversion is stored as a null bitmap too, so it is not tried again until the entry
    // is dropped.
    found = entries_.emplace(picture.get(), std::move(entry)).first;
  }
  return found->second.bitmap.get();
}

void TPictureCache::Draw(HDC target, const std::shared_ptr<const TPicture>& picture, int x, int y, int width,
                         int height) {
  if (!picture || picture->Empty()) return;
  // Clamped to the picture, so a progress width larger than its picture shows the whole picture
  // and no more.
  width = std::min(width, picture->Width());
  height = std::min(height, picture->Height());
  if (width <= 0 || height <= 0) return;
  HBITMAP bitmap = BitmapFor(picture);
  if (!bitmap) return;
  TMemoryDc source(target);
  TSelection selected(source.get(), bitmap);
  if (picture->HasAlpha()) {
    // Per-pixel alpha at full constant opacity, which is why the bitmap holds premultiplied
    // colours.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(target, x, y, width, height, source.get(), 0, 0, width, height, blend);
  } else {
    ::BitBlt(target, x, y, width, height, source.get(), 0, 0, SRCCOPY);
  }
}

void TPictureCache::Draw(HDC target, const std::shared_ptr<const TPicture>& picture, int x, int y) {
  if (picture) Draw(target, picture, x, y, picture->Width(), picture->Height());
}

void TPictureCache::DropUnused() {
  // A use count of 1 means only this entry's shared_ptr is left.
  std::erase_if(entries_, [](const auto& item) { return item.second.picture.use_count() == 1; });
}

}  // namespace win32ui
