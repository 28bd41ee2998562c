/*
 * Maps script pixels to device pixels and back with integer arithmetic, so rectangles, labels and
 * mouse positions agree on where each edge falls. ToDevice rounds an edge to the nearest device
 * pixel, and ToScript inverts it over each device span. Sizes come from mapped edges. Pictures are
 * enlarged by pixel replication at whole factors and by alpha-weighted bilinear sampling
 * otherwise, and TScaledPictures keeps one scaled copy per source picture address.
 */
#include "ui/DisplayScale.h"

#include <algorithm>
#include <cmath>

namespace {

// Division rounding toward minus infinity (positions left of or above a
// window are negative while a button holds the mouse capture).
int FloorDiv(long long a, long long b) {
  long long q = a / b;
  // Division truncates toward zero, so when there is a remainder and the signs differ, one step
  // down reaches the floor: -7 / 2 gives -3, remainder -1, so -4.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

uint32_t Channel(uint32_t argb, int shift) { return argb >> shift & 0xFF; }

}  // namespace

// 60 becomes 96, and anything above 768 becomes 768; the rest of the class relies on dpi_ being at
// least 96.
TDisplayScale::TDisplayScale(int dotsPerInch) : dpi_(std::clamp(dotsPerInch, kBaseDotsPerInch, kMaxDotsPerInch)) {}

int TDisplayScale::ToDevice(int scriptPixels) const {
  // Adding half the base before flooring rounds halves up: at 120 dpi, 2 becomes (240 + 48) / 96 =
  // 3; at 192 dpi, -3 becomes floor(-528 / 96) = -6.
  return FloorDiv(static_cast<long long>(scriptPixels) * dpi_ + kBaseDotsPerInch / 2, kBaseDotsPerInch);
}

// At 192 dpi, device 41 gives floor((3936 + 47) / 192) = 20, and device -1 gives floor(-49 / 192)
// = -1.
int TDisplayScale::ToScript(int devicePixels) const {
  // The largest s with s * dpi < 96 * device + 48.
  return FloorDiv(static_cast<long long>(devicePixels) * kBaseDotsPerInch + kBaseDotsPerInch / 2 - 1, dpi_);
}

int TDisplayScale::SizeToScript(int deviceSize) const {
  // Zero and negative sizes come back unchanged; positive ones round up, so at 144 dpi a 4-pixel
  // width needs ceil(384 / 144) = 3.
  if (deviceSize <= 0) return deviceSize;
  return static_cast<int>((static_cast<long long>(deviceSize) * kBaseDotsPerInch + dpi_ - 1) / dpi_);
}

TDeviceRect RectOnDevice(const TDisplayScale& scale, int left, int top, int width, int height) {
  TDeviceRect r;
  r.Left = scale.ToDevice(left);
  r.Top = scale.ToDevice(top);
  // Width comes from the mapped far edge, not from scaling the size: at 144 dpi a stretch at 1 of
  // width 3 spans device 2 to 6, and the next one starts at 6.
  r.Width = scale.ToDevice(left + width) - r.Left;
  r.Height = scale.ToDevice(top + height) - r.Top;
  return r;
}

TLabelModel LabelOnDevice(const TLabelModel& label, const TDisplayScale& scale) {
  TLabelModel shown = label;
  const TDeviceRect r = RectOnDevice(scale, label.Left, label.Top, label.Width, label.Height);
  shown.Left = r.Left;
  shown.Top = r.Top;
  shown.Width = r.Width;
  shown.Height = r.Height;
  return shown;
}

TDisplayScale DesktopScale(int resourceDotsPerInch, int wholeFactor) {
  // Only a factor from 1 to 8 is used; otherwise a positive resource resolution is used, clamped
  // by the constructor, and otherwise the scale is 100 %.
  if (wholeFactor >= 1 && wholeFactor <= TDisplayScale::kMaxDotsPerInch / TDisplayScale::kBaseDotsPerInch)
    return TDisplayScale(wholeFactor * TDisplayScale::kBaseDotsPerInch);
  if (resourceDotsPerInch > 0) return TDisplayScale(resourceDotsPerInch);
  return TDisplayScale();
}

TPicture ScalePicture(const TPicture& picture, const TDisplayScale& scale) {
  if (scale.IsIdentity() || picture.Empty()) return picture;
  const int width = scale.ToDevice(picture.Width());
  const int height = scale.ToDevice(picture.Height());
  TPicture result(width, height);
  result.SetHasAlpha(picture.HasAlpha());
  if (scale.IsWhole()) {
    // At a whole factor the size is exactly factor times the picture's size, so x / factor stays
    // inside the source.
    const int factor = scale.DotsPerInch() / TDisplayScale::kBaseDotsPerInch;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) result.SetPixel(x, y, picture.Pixel(x / factor, y / factor));
    return result;
  }
  // Each device pixel's centre, mapped into the picture, between the four
  // nearest picture pixels' centres.
  const double sx = static_cast<double>(picture.Width()) / width;
  const double sy = static_cast<double>(picture.Height()) / height;
  for (int y = 0; y < height; ++y) {
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, picture.Height() - 1.0);
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, picture.Height() - 1);
    const double wy = fy - y0;
    for (int x = 0; x < width; ++x) {
      const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, picture.Width() - 1.0);
      const int x0 = static_cast<int>(fx);
      const int x1 = std::min(x0 + 1, picture.Width() - 1);
      const double wx = fx - x0;
      const uint32_t p[4] = {picture.Pixel(x0, y0), picture.Pixel(x1, y0), picture.Pixel(x0, y1), picture.Pixel(x1, y1)};
      const double w[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
      double a = 0, r = 0, g = 0, b = 0;
      for (int i = 0; i < 4; ++i) {
        const double alpha = Channel(p[i], 24) / 255.0;
        // With alpha, colours are weighted by alpha and later divided by the summed alpha. For
        // opaque red beside transparent green at 144 dpi, the weights are 0.5 each, a = 0.5, red =
        // 127.5 / 0.5 = 255, green = 0, and the alpha byte is 128.
        const double weight = w[i] * (picture.HasAlpha() ? alpha : 1.0);
        a += w[i] * alpha;
        r += weight * Channel(p[i], 16);
        g += weight * Channel(p[i], 8);
        b += weight * Channel(p[i], 0);
      }
      const double norm = picture.HasAlpha() ? a : 1.0;
      auto byte = [&](double v) { return static_cast<uint32_t>(std::clamp(std::lround(norm > 0 ? v / norm : 0), 0L, 255L)); };
      const uint32_t alphaByte = static_cast<uint32_t>(std::clamp(std::lround(a * 255), 0L, 255L));
      result.SetPixel(x, y, alphaByte << 24 | byte(r) << 16 | byte(g) << 8 | byte(b));
    }
  }
  return result;
}

std::shared_ptr<const TPicture> TScaledPictures::For(const std::shared_ptr<const TPicture>& picture,
                                                      const TDisplayScale& scale) {
  if (!picture || scale.IsIdentity()) return picture;
  auto found = entries_.find(picture.get());
  // A request at another scale rebuilds and replaces this address's entry, so only the latest
  // scale's copy is kept.
  if (found != entries_.end() && found->second.source == picture && found->second.scale == scale)
    return found->second.scaled;
  auto scaled = std::make_shared<const TPicture>(ScalePicture(*picture, scale));
  entries_[picture.get()] = TEntry{picture, scaled, scale};
  return scaled;
}

void TScaledPictures::DropUnused() {
  // A use count of 1 means only this entry still holds the source, so the entry goes; callers keep
  // any scaled copy they hold.
  for (auto it = entries_.begin(); it != entries_.end();)
    it = it->second.source.use_count() == 1 ? entries_.erase(it) : std::next(it);
}
