/*
 * Measures and draws a label's text with DrawTextW in the script's font at the given dots per
 * inch. Both share one set of format flags, so the measured size matches what is drawn.
 */
#include "desktop/win32/Win32Label.h"

#include <algorithm>

#include "desktop/win32/GdiObjects.h"
#include "desktop/win32/Win32Look.h"
#include "desktop/win32/ScreenText.h"

namespace win32ui {

namespace {

UINT TextFormat(const TLabelModel& label) {
  return DT_LEFT | DT_TOP | DT_NOPREFIX | DT_EXPANDTABS | (label.WordWrap ? DT_WORDBREAK : 0u);
}

}  // namespace

TLabelExtent MeasureLabelText(HDC dc, const TLabelModel& label, int dotsPerInch) {
  TFontHandle font = CreateScriptFont(label.Font, dotsPerInch);
  TSelection selected(dc, font.get());
  const std::wstring text = Widen(label.Caption);
  // DT_CALCRECT sets right and bottom to the text's extent, with the width bounding only wrapped
  // lines. The width is kept at 1 or more, so a zero or negative width still gives a valid
  // rectangle.
  RECT bounds{0, 0, std::max(label.Width, 1), 0};
  TLabelExtent extent;
  if (text.empty()) {
    // An empty label is one line high, as the system measures " ".
    SIZE line{};
    ::GetTextExtentPoint32W(dc, L" ", 1, &line);
    extent.Height = line.cy;
    return extent;
  }
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, TextFormat(label) | DT_CALCRECT);
  extent.Width = bounds.right - bounds.left;
  extent.Height = bounds.bottom - bounds.top;
  return extent;
}

void DrawLabel(HDC dc, const TLabelModel& label, int dotsPerInch) {
  // An empty caption or an empty rectangle draws nothing, and no font is created for it.
  if (label.Width <= 0 || label.Height <= 0 || label.Caption.empty()) return;
  TFontHandle font = CreateScriptFont(label.Font, dotsPerInch);
  TSelection selected(dc, font.get());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ColorRefOf(label.Font.Color));
  const std::wstring text = Widen(label.Caption);
  RECT bounds{label.Left, label.Top, label.Left + label.Width, label.Top + label.Height};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, TextFormat(label));
}

}  // namespace win32ui
