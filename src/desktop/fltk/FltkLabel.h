#pragma once
// Draws a label of the main window: transparent background, its font, its
// lines (word-wrapped to its width when asked), underline and strike-out
// drawn as lines. A fixed-size label is cut to its bounds.

#include "ui/Controls.h"

struct TLabelSize {
  int Width = 0;
  int Height = 0;
};

// The size an auto-sized label takes for its text. The label's bounds are
// device pixels; its font is drawn at the given resolution.
TLabelSize MeasureLabelText(const TLabelModel& label, int dotsPerInch = 96);
void DrawLabel(const TLabelModel& label, int dotsPerInch = 96);
