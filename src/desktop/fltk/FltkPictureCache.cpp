/*
 * Turns pictures into toolkit images on their first draw and keeps them, keyed by the picture's
 * address, until DropUnused finds the cache is the picture's last holder. Each entry owns the
 * picture, the converted pixel buffer and the image built over that buffer.
 */
#include "desktop/fltk/FltkPictureCache.h"

#include <algorithm>

Fl_RGB_Image& TFltkPictureCache::ImageFor(const std::shared_ptr<const TPicture>& picture) {
  auto found = entries_.find(picture.get());
  if (found != entries_.end()) return *found->second.image;

  TEntry entry;
  entry.picture = picture;
  // Pixels come as 0xAARRGGBB and are laid out R, G, B, with A last only when the picture has
  // alpha: 0x80FF2010 gives FF 20 10 80.
  const int channels = picture->HasAlpha() ? 4 : 3;
  entry.pixels.reserve(picture->Pixels().size() * static_cast<size_t>(channels));
  for (uint32_t argb : picture->Pixels()) {
    entry.pixels.push_back(static_cast<unsigned char>(argb >> 16));
    entry.pixels.push_back(static_cast<unsigned char>(argb >> 8));
    entry.pixels.push_back(static_cast<unsigned char>(argb));
    if (channels == 4) entry.pixels.push_back(static_cast<unsigned char>(argb >> 24));
  }
  entry.image = std::make_unique<Fl_RGB_Image>(entry.pixels.data(), picture->Width(), picture->Height(), channels);
  // Moving the entry moves its vector, which keeps the same buffer, so the image's data pointer
  // stays valid inside the map.
  return *entries_.emplace(picture.get(), std::move(entry)).first->second.image;
}

void TFltkPictureCache::Draw(const std::shared_ptr<const TPicture>& picture, int x, int y, int width, int height) {
  if (!picture || picture->Empty()) return;
  width = std::min(width, picture->Width());
  height = std::min(height, picture->Height());
  if (width <= 0 || height <= 0) return;
  ImageFor(picture).draw(x, y, width, height, 0, 0);
}

void TFltkPictureCache::Draw(const std::shared_ptr<const TPicture>& picture, int x, int y) {
  if (picture) Draw(picture, x, y, picture->Width(), picture->Height());
}

void TFltkPictureCache::DropUnused() {
  // A use count of 1 means only the entry's own copy of the picture is left.
  std::erase_if(entries_, [](const auto& item) { return item.second.picture.use_count() == 1; });
}
