#pragma once
// The main window's labels drawn by the system: transparent background, the
// script's font and colour, CR LF (or a lone CR or LF) breaking lines, tabs
// expanded, "&" shown as itself, words wrapped at the label's width where the
// label asks for it, cut to the label's bounds.

#include <windows.h>

#include "ui/Controls.h"

namespace win32ui {

struct TLabelExtent {
  int Width = 0;
  int Height = 0;
};

// The size the label's text takes (for a label that sizes itself).
TLabelExtent MeasureLabelText(HDC dc, const TLabelModel& label, int dotsPerInch);
void DrawLabel(HDC dc, const TLabelModel& label, int dotsPerInch);

}  // namespace win32ui
