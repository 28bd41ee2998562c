/*
 * Lays out a label's text into lines and then measures it or draws it. Both entry points make the
 * label's font current first, because ShownLines and MeasureCp1250 measure with whatever font is
 * current.
 */
#include "desktop/fltk/FltkLabel.h"

#include <FL/fl_draw.H>

#include <algorithm>

#include "base/CodePage.h"
#include "desktop/fltk/FltkFonts.h"
#include "desktop/fltk/ScreenColors.h"
#include "desktop/fltk/TextLines.h"

namespace {

// Needs the label's font to be current.
std::vector<std::string> ShownLines(const TLabelModel& label) {
  // A wrap width of 0 means no wrapping. With word wrap on, the width is kept at least 1 so that a
  // zero or negative label width still wraps.
  return LayoutTextLines(label.Caption, label.WordWrap ? std::max(label.Width, 1) : 0, MeasureCp1250);
}

}  // namespace

TLabelSize MeasureLabelText(const TLabelModel& label, int dotsPerInch) {
  SetFltkFont(FltkFontFor(label.Font, dotsPerInch));
  TLabelSize size;
  std::vector<std::string> lines = ShownLines(label);
  for (const std::string& line : lines) size.Width = std::max(size.Width, MeasureCp1250(line));
  // Every line counts a full toolkit line height: three lines at a height of 15 give 45.
  size.Height = static_cast<int>(lines.size()) * fl_height();
  return size;
}

void DrawLabel(const TLabelModel& label, int dotsPerInch) {
  SetFltkFont(FltkFontFor(label.Font, dotsPerInch));
  TRgb rgb = ColorValueToRgb(label.Font.Color);
  fl_color(rgb.R, rgb.G, rgb.B);
  const int lineHeight = fl_height();
  const int descent = fl_descent();
  // Each line is drawn from its top: the baseline is the line's top plus the ascent.
  const int ascent = lineHeight - descent;
  // Underline and strike-out thicken with the font, as the system draws them.
  const int thickness = std::max(1, lineHeight / 14);

  // Negative bounds are clipped as empty, so nothing is drawn.
  fl_push_clip(label.Left, label.Top, std::max(label.Width, 0), std::max(label.Height, 0));
  int top = label.Top;
  for (const std::string& line : ShownLines(label)) {
    // Lines that start below the label's bottom are not drawn.
    if (top >= label.Top + label.Height) break;
    std::string utf8 = codepage::Cp1250ToUtf8(line);
    const int baseline = top + ascent;
    fl_draw(utf8.c_str(), static_cast<int>(utf8.size()), label.Left, baseline);
    const int width = MeasureCp1250(line);
    if (label.Font.Underline && width > 0) fl_rectf(label.Left, baseline + std::max(1, descent / 2), width, thickness);
    // The strike-out lies 3/10 of the ascent above the baseline: with an ascent of 11 that is 3
    // pixels, and with a line height under 28 it is 1 pixel thick.
    if (label.Font.StrikeOut && width > 0) fl_rectf(label.Left, baseline - ascent * 3 / 10, width, thickness);
    top += lineHeight;
  }
  fl_pop_clip();
}
