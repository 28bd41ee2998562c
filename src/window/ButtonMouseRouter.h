#pragma once
// Hands a window's raw mouse events to its image buttons the way the
// platform's controls receive them: the button holding the mouse capture gets
// every event, otherwise the topmost button under the pointer does; a left
// press and release on the same button clicks it once, before the release's
// own handler; the second press of a double click starts no click. A press
// or release where the pointer has not yet been seen is preceded by the move
// there, as the system delivers them (a toolkit may hand the move over late).
// Every
// event runs through the form's event handling, so a script error reaches the
// error display and the program goes on.

#include "window/GraphicButton.h"

class TMainForm;

class TButtonMouseRouter {
 public:
  explicit TButtonMouseRouter(TMainForm& form) : form_(form) {}

  // Positions are relative to the window's top-left corner. Each call returns
  // false when the script asked to quit.
  bool Press(TMouseButton button, int x, int y, bool doublePress);
  bool Release(TMouseButton button, int x, int y);
  bool Move(bool leftHeld, int x, int y);
  // The pointer left the window. The button holding the capture still hears
  // of it, as a move outside itself.
  bool Leave(bool leftHeld);

  // The button that receives an event at (x, y); nullptr when none does.
  TGraphicButton* Target(int x, int y) const;

 private:
  // Routes a move to (x, y) unless the last move already went there.
  bool CatchUp(int x, int y);

  TMainForm& form_;
  TGraphicButton* armed_ = nullptr;  // took a left press that may still become a click
  bool leftDown_ = false;
  bool pointerKnown_ = false;  // the pointer is in the window at (pointerX_, pointerY_)
  int pointerX_ = 0;
  int pointerY_ = 0;
};
