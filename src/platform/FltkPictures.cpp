/*
 * Converts each TPicture to an Fl_RGB_Image on its first Draw and keeps it in a map keyed by the
 * picture's address; the entry holds a shared_ptr, so that address stays in use while cached.
 */
#include "platform/FltkPictures.h"

#include <FL/Fl_RGB_Image.H>

#include "platform/Picture.h"

TFltkPictures::TFltkPictures() = default;
TFltkPictures::~TFltkPictures() = default;

void TFltkPictures::Draw(const std::shared_ptr<const TPicture>& picture, int x, int y) {
  if (!picture || picture->Empty()) return;
  auto found = cache_.find(picture.get());
  if (found == cache_.end()) {
    Converted c;
    c.source = picture;
    // ARGB words become R, G, B bytes, plus A last when the picture has alpha: 0x80102030 gives
    // 0x10, 0x20, 0x30, 0x80.
    const int depth = picture->HasAlpha() ? 4 : 3;
    c.pixels.reserve(picture->Pixels().size() * static_cast<size_t>(depth));
    for (uint32_t argb : picture->Pixels()) {
      c.pixels.push_back(static_cast<unsigned char>(argb >> 16));
      c.pixels.push_back(static_cast<unsigned char>(argb >> 8));
      c.pixels.push_back(static_cast<unsigned char>(argb));
      if (depth == 4) c.pixels.push_back(static_cast<unsigned char>(argb >> 24));
    }
    c.image = std::make_unique<Fl_RGB_Image>(c.pixels.data(), picture->Width(), picture->Height(), depth);
    found = cache_.emplace(picture.get(), std::move(c)).first;
  }
  found->second.image->draw(x, y);
}
