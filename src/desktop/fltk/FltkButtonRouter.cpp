#include "desktop/fltk/FltkButtonRouter.h"

#include <FL/Fl.H>

#include "ui/ButtonRouter.h"

namespace {

TMouseButton EventButton() {
  switch (Fl::event_button()) {
    case FL_LEFT_MOUSE: return TMouseButton::Left;
    case FL_RIGHT_MOUSE: return TMouseButton::Right;
    default: return TMouseButton::Middle;
  }
}

}  // namespace

TGraphicButton* RouteFltkMouseEvent(TButtonRouter& router, int event, const TDisplayScale& scale) {
  const int x = scale.ToScript(Fl::event_x());
  const int y = scale.ToScript(Fl::event_y());
  switch (event) {
    case FL_PUSH:
      // event_clicks() counts the presses that follow a first one quickly;
      // as on the platform, every second one is the double click and a
      // third press starts afresh.
      return router.Press(EventButton(), x, y, Fl::event_clicks() % 2 == 1);
    case FL_RELEASE:
      return router.Release(EventButton(), x, y);
    case FL_ENTER:
    case FL_DRAG:
    case FL_MOVE:
      return router.Move(Fl::event_state(FL_BUTTON1) != 0, x, y);
    case FL_LEAVE:
      // While a mouse button is held the window keeps getting the pointer.
      return Fl::event_state(FL_BUTTONS) == 0 ? router.Leave() : nullptr;
    default:
      return nullptr;
  }
}
