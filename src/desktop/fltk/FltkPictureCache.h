#pragma once
// Decoded pictures as toolkit images, made once per picture and dropped when
// no one else holds the picture any more.

#include <FL/Fl_RGB_Image.H>

#include <memory>
#include <unordered_map>
#include <vector>

#include "picture/Picture.h"

class TFltkPictureCache {
 public:
  // Draws the picture with its top-left corner at (x, y), cut to width x
  // height from there; pictures with transparency are blended.
  void Draw(const std::shared_ptr<const TPicture>& picture, int x, int y, int width, int height);
  void Draw(const std::shared_ptr<const TPicture>& picture, int x, int y);
  // Forgets the images of pictures that only this cache still holds.
  void DropUnused();

 private:
  struct TEntry {
    std::shared_ptr<const TPicture> picture;  // keeps the key's address from being reused
    std::vector<unsigned char> pixels;
    std::unique_ptr<Fl_RGB_Image> image;
  };
  Fl_RGB_Image& ImageFor(const std::shared_ptr<const TPicture>& picture);

  std::unordered_map<const TPicture*, TEntry> entries_;
};
