#include "desktop/fltk/FltkDisplayScale.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdlib>
#include <string>

namespace {

// A whole number, or 0 when the text is none.
int Number(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || value <= 0 || value > 10000) return 0;
  return static_cast<int>(value + 0.5);
}

}  // namespace

TDisplayScale FltkDesktopScale() {
  fl_open_display();
  const char* dpi = fl_display ? XGetDefault(fl_display, "Xft", "dpi") : nullptr;
  const char* factor = std::getenv("GDK_SCALE");
  // GDK_SCALE is whole by definition; anything else in it is not used.
  int wholeFactor = 0;
  if (factor && *factor) {
    char* end = nullptr;
    const long value = std::strtol(factor, &end, 10);
    if (*end == '\0') wholeFactor = static_cast<int>(value);
  }
  return DesktopScale(Number(dpi), wholeFactor);
}
