#pragma once
// Script colours and fonts as GDI takes them. Colour values are Windows' own
// (0x00BBGGRR, or a system colour when the top bit is set); font sizes are
// points, which Windows turns into pixels at the screen's dots per inch.

#include <windows.h>

#include <cstdint>

#include "desktop/win32/GdiObjects.h"
#include "ui/Controls.h"

namespace win32ui {

// A system colour takes the index in the low byte; an unknown index is black.
COLORREF ColorRefOf(int32_t color);

// A GDI font for the script's face, size and style, its height by the
// shared font-size rule (ui/FontSize.h) at the given resolution.
TFontHandle CreateScriptFont(const TFontModel& font, int dotsPerInch);

// The screen's logical dots per inch (96 for a program that is not DPI-aware,
// whatever the display's scaling).
int ScreenDotsPerInch();

}  // namespace win32ui
