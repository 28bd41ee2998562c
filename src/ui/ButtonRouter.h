#pragma once
// Hands a window's mouse events to its image buttons the way the platform
// delivers them to picture controls: to the button holding the mouse capture
// wherever the pointer is, else to the top-most button under the pointer; a
// left press and release on the same button is a click, delivered before the
// release itself; the second press of a double click makes no click. A press
// or release where the pointer has not been seen yet is preceded by the move
// there, as the platform delivers them (a toolkit may report that move only
// after the press). A view calls these with positions in the window's client
// area.

#include <memory>
#include <vector>

#include "ui/GraphicButton.h"

class TButtonRouter {
 public:
  using Buttons = std::vector<std::unique_ptr<TGraphicButton>>;
  // The buttons in stacking order: a later one lies over an earlier one.
  explicit TButtonRouter(const Buttons& buttons) : buttons_(buttons) {}

  // Each returns the button that got the event, or nullptr.
  TGraphicButton* Press(TMouseButton button, int x, int y, bool doublePress);
  // A click raises what the button's section raised; the release event is
  // then not delivered, as on the platform, but the button is already back
  // to normal and has let the capture go.
  TGraphicButton* Release(TMouseButton button, int x, int y);
  TGraphicButton* Move(bool leftHeld, int x, int y);
  // The pointer left the window with no mouse button held: the button
  // holding the capture sees it go.
  TGraphicButton* Leave();

  // The button holding the mouse capture, or nullptr.
  TGraphicButton* Captured() const;
  // The top-most shown button whose bounds hold the point.
  TGraphicButton* ButtonAt(int x, int y) const;

 private:
  TGraphicButton* Target(int x, int y) const;
  // Moves the pointer to (x, y) first unless the last move went there.
  void CatchUp(int x, int y);

  const Buttons& buttons_;
  TGraphicButton* clickPending_ = nullptr;  // a left press that may become a click
  bool leftDown_ = false;
  bool pointerSeen_ = false;  // the last move went to (pointerX_, pointerY_)
  int pointerX_ = 0;
  int pointerY_ = 0;
};
