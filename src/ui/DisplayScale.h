#pragma once
// The display's scale: how the script's pixels (a picture's own pixels, in
// which every position, size and variable of a script is given) become the
// device's pixels a view draws, and back. 96 dots per inch is 100 %: there
// every script pixel is one device pixel and the window looks as it always
// has. A whole factor (192 dots per inch: 200 %) makes each picture pixel a
// block of factor x factor device pixels; any other factor resamples the
// pictures smoothly. The scale never shrinks: less than 96 counts as 96.

#include <map>
#include <memory>

#include "picture/Picture.h"
#include "ui/Controls.h"

class TDisplayScale {
 public:
  static constexpr int kBaseDotsPerInch = 96;
  static constexpr int kMaxDotsPerInch = 96 * 8;

  explicit TDisplayScale(int dotsPerInch = kBaseDotsPerInch);

  int DotsPerInch() const { return dpi_; }
  bool IsIdentity() const { return dpi_ == kBaseDotsPerInch; }
  // A whole factor: pictures are enlarged pixel by pixel.
  bool IsWhole() const { return dpi_ % kBaseDotsPerInch == 0; }
  // A script coordinate (a left edge, a top edge) on the device, rounded to
  // the nearest device pixel. A size is the distance between two edges:
  // ToDevice(left + width) - ToDevice(left).
  int ToDevice(int scriptPixels) const;
  // The script pixel a device pixel lies in: the s for which
  // ToDevice(s) <= device < ToDevice(s + 1). Mouse positions go through it,
  // so a button's edges hit exactly as at 100 %.
  int ToScript(int devicePixels) const;

  // The script size that covers a size measured on the device (text drawn
  // at the scaled font), rounded up.
  int SizeToScript(int deviceSize) const;

  bool operator==(const TDisplayScale&) const = default;

 private:
  int dpi_;
};

// A rectangle of the script's pixels on the device: its edges mapped, so
// neighbours stay neighbours.
struct TDeviceRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
TDeviceRect RectOnDevice(const TDisplayScale& scale, int left, int top, int width, int height);
// A label with its bounds on the device (its font stays in points; a view
// draws it at the scale's resolution).
TLabelModel LabelOnDevice(const TLabelModel& label, const TDisplayScale& scale);

// The scale of a desktop that gives its resolution (Linux: Xft.dpi) and
// perhaps a whole factor of its own (GDK_SCALE); either may be absent (0).
// The factor wins where it is given; an unusable value counts as absent.
TDisplayScale DesktopScale(int resourceDotsPerInch, int wholeFactor);

// The picture as it is drawn at the scale: the same picture at 100 %;
// ToDevice(width) x ToDevice(height) pixels otherwise, each pixel a block at
// a whole factor, resampled smoothly (bilinear, on colours weighted by their
// alpha) at any other.
TPicture ScalePicture(const TPicture& picture, const TDisplayScale& scale);

// Scaled copies of the pictures a window shows, made once per picture and
// scale and dropped when no one else holds the picture any more.
class TScaledPictures {
 public:
  // At 100 % the picture itself.
  std::shared_ptr<const TPicture> For(const std::shared_ptr<const TPicture>& picture, const TDisplayScale& scale);
  void DropUnused();

 private:
  struct TEntry {
    std::shared_ptr<const TPicture> source;  // keeps the key's address from being reused
    std::shared_ptr<const TPicture> scaled;
    TDisplayScale scale;
  };
  std::map<const TPicture*, TEntry> entries_;
};
