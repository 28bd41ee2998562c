#pragma once
// Decoded pictures as GDI bitmaps, made once per picture and dropped when no
// one else holds the picture any more.

#include <windows.h>

#include <memory>
#include <unordered_map>

#include "desktop/win32/GdiObjects.h"
#include "picture/Picture.h"

namespace win32ui {

class TPictureCache {
 public:
  // Draws the picture with its top-left corner at (x, y), cut to width x
  // height from there; pictures with transparency are blended.
  void Draw(HDC target, const std::shared_ptr<const TPicture>& picture, int x, int y, int width, int height);
  void Draw(HDC target, const std::shared_ptr<const TPicture>& picture, int x, int y);
  // Forgets the bitmaps of pictures that only this cache still holds.
  void DropUnused();

 private:
  struct TEntry {
    std::shared_ptr<const TPicture> picture;  // keeps the key's address from being reused
    TBitmapHandle bitmap;
  };
  HBITMAP BitmapFor(const std::shared_ptr<const TPicture>& picture);

  std::unordered_map<const TPicture*, TEntry> entries_;
};

// A 32-bit top-down bitmap of the picture; with transparency its colours are
// premultiplied by alpha, as AlphaBlend wants them. Null when GDI refuses.
TBitmapHandle BitmapOfPicture(const TPicture& picture);

}  // namespace win32ui
