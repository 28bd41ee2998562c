/*
 * Converts script colour values and font descriptions into GDI colours and fonts, and reads the
 * screen's logical resolution that point sizes are turned into pixels at.
 */
#include "desktop/win32/Win32Look.h"

#include "desktop/win32/ScreenText.h"
#include "ui/FontSize.h"

namespace win32ui {

COLORREF ColorRefOf(int32_t color) {
  const auto value = static_cast<uint32_t>(color);
  // Top bit set means the low byte is a system colour index, so 0x80000005 asks GetSysColor(5).
  if (value & 0x80000000u) {
    const int index = static_cast<int>(value & 0xFF);
    // GetSysColorBrush answers null for an index the system does not know.
    return ::GetSysColorBrush(index) ? ::GetSysColor(index) : RGB(0, 0, 0);
  }
  return static_cast<COLORREF>(value & 0x00FFFFFFu);
}

TFontHandle CreateScriptFont(const TFontModel& font, int dotsPerInch) {
  std::wstring face = Widen(font.Name);
  // LF_FACESIZE counts the closing null, so at most LF_FACESIZE - 1 characters stay.
  if (face.size() >= LF_FACESIZE) face.resize(LF_FACESIZE - 1);
  // A negative height asks GDI for the character height rather than the cell height.
  return TFontHandle(::CreateFontW(-FontPixelHeight(font.Size, dotsPerInch), 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL,
                                   font.Italic, font.Underline, font.StrikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

int ScreenDotsPerInch() {
  TWindowDc screen(nullptr);
  return screen.get() ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
}

}  // namespace win32ui
