/*
 * Helpers for the installer's own toolkit dialogs: literal label text and a modal run centred on
 * the first screen.
 */
#include "desktop/fltk/FltkDialogs.h"

#include <FL/Fl.H>

#include "base/CodePage.h"

std::string FltkLiteralLabel(const std::string& cp1250) {
  std::string label;
  for (char c : codepage::Cp1250ToUtf8(cp1250)) {
    // The toolkit reads "@" as a symbol and "&" as a shortcut; a doubled one shows as the
    // character itself.
    if (c == '@' || c == '&') label += c;
    label += c;
  }
  return label;
}

void RunModal(Fl_Window& dialog) {
  int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
  Fl::screen_xywh(screenX, screenY, screenW, screenH, 0);
  dialog.position(screenX + (screenW - dialog.w()) / 2, screenY + (screenH - dialog.h()) / 2);
  dialog.set_modal();
  dialog.show();
  while (dialog.shown()) Fl::wait();
}
