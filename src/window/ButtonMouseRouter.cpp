/*
 * Delivers a window's mouse events to the form's buttons. Target picks the receiving button. Press
 * and Release first call CatchUp so a move to the event's point always comes before them. The
 * left-button state and the armed button decide whether a release also clicks. Every button call
 * runs inside form_.HandleEvent, whose result each method passes back.
 */
#include "window/ButtonMouseRouter.h"

#include "window/MainForm.h"

namespace {

// A half-open rectangle: with Left 100 and Width() 20, x 100 to 119 is on the button and 120 is
// not, so a button whose Width() or Height() is 0 is never hit.
bool OnButton(const TGraphicButton& b, int x, int y) {
  return x >= b.Left && x < b.Left + b.Width() && y >= b.Top && y < b.Top + b.Height();
}

}  // namespace

TGraphicButton* TButtonMouseRouter::Target(int x, int y) const {
  const auto& buttons = form_.Buttons;
  // The capture holder takes the event wherever the pointer is, even off the button or outside the
  // window.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if ((*it)->Capture) return it->get();
  // Later buttons lie over earlier ones.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if (OnButton(**it, x, y)) return it->get();
  return nullptr;
}

bool TButtonMouseRouter::CatchUp(int x, int y) {
  // Only a point already reached by the last move is skipped; after Leave, or before any move, the
  // move is always sent.
  if (pointerKnown_ && x == pointerX_ && y == pointerY_) return true;
  return Move(leftDown_, x, y);
}

bool TButtonMouseRouter::Press(TMouseButton button, int x, int y, bool doublePress) {
  if (!CatchUp(x, y)) return false;
  TGraphicButton* target = Target(x, y);
  if (button == TMouseButton::Left) {
    leftDown_ = true;
    // The second press of a double click clears the armed button, so its release starts no click.
    armed_ = doublePress ? nullptr : target;
  }
  if (!target) return true;
  return form_.HandleEvent([&] { target->ButtonMouseDown(button, x - target->Left, y - target->Top); });
}

bool TButtonMouseRouter::Release(TMouseButton button, int x, int y) {
  if (!CatchUp(x, y)) return false;
  TGraphicButton* target = Target(x, y);
  bool click = false;
  if (button == TMouseButton::Left) {
    // The target may be the capture holder with the pointer elsewhere, so the point is checked
    // again; a release off the button clears the arming without clicking.
    click = target && armed_ == target && OnButton(*target, x, y);
    armed_ = nullptr;
    leftDown_ = false;
  }
  if (!target) return true;
  int relX = x - target->Left;
  int relY = y - target->Top;
  // An error in the click skips the release handler, as the platform's
  // controls do; the click has already brought the button back to normal.
  return form_.HandleEvent([&] {
    if (click) target->ButtonClick();
    target->ButtonMouseUp(button, relX, relY);
  });
}

bool TButtonMouseRouter::Move(bool leftHeld, int x, int y) {
  // The point is stored before routing, so a later press at the same point does not send the move
  // again.
  pointerKnown_ = true;
  pointerX_ = x;
  pointerY_ = y;
  TGraphicButton* target = Target(x, y);
  if (!target) return true;
  return form_.HandleEvent([&] { target->ButtonMouseMove(leftHeld, x - target->Left, y - target->Top); });
}

bool TButtonMouseRouter::Leave(bool leftHeld) {
  // Forgetting the point makes the next press or release send a move first.
  pointerKnown_ = false;
  for (auto& b : form_.Buttons)
    if (b->Capture) return form_.HandleEvent([&] { b->ButtonMouseMove(leftHeld, -1, -1); });
  return true;
}
