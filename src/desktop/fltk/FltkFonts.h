#pragma once
// Script fonts on the toolkit: a face name, size in points and style of a
// label font become a toolkit font number and a pixel size.

#include <FL/Enumerations.H>

#include <string>

#include "ui/Controls.h"

struct TFltkFont {
  Fl_Font Face = FL_HELVETICA;
  int PixelSize = 11;
};

// The face is looked up through fontconfig, so a Windows face finds its
// installed metric twin ("Arial" draws as "Liberation Sans"). Faces are
// registered with the toolkit once and reused.
// The pixel size follows the shared rule (ui/FontSize.h) at the given
// resolution.
TFltkFont FltkFontFor(const TFontModel& font, int dotsPerInch = 96);

// Makes the font current for measuring and drawing.
void SetFltkFont(const TFltkFont& font);

// The width in pixels of a Windows-1250 text in the current font.
int MeasureCp1250(const std::string& cp1250);
