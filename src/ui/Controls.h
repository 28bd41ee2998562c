#pragma once
// Plain descriptions of the main window's controls: what the view draws.

#include <cstdint>
#include <memory>
#include <string>

#include "picture/Picture.h"

// Colour values are the platform's: 0x00BBGGRR, or a system colour when the
// top bit is set (index in the low byte).
constexpr int32_t kColorWindowText = static_cast<int32_t>(0x80000008u);
constexpr int32_t kColorButtonFace = static_cast<int32_t>(0x8000000Fu);

struct TFontModel {
  std::string Name = "MS Sans Serif";
  int Size = 8;  // points
  int32_t Color = kColorWindowText;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;

  bool operator==(const TFontModel&) const = default;
};

struct TLabelModel {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  std::string Caption;  // Windows-1250; CR LF breaks lines
  TFontModel Font;
  bool AutoSize = false;  // sizes itself to its text
  bool WordWrap = false;

  bool operator==(const TLabelModel&) const = default;
};

struct TImageModel {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  std::shared_ptr<const TPicture> Picture;  // drawn at natural size, clipped to the bounds

  bool operator==(const TImageModel&) const = default;
};
