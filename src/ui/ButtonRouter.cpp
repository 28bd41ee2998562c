/*
 * Routes a window's mouse events to its image buttons. It keeps the pointer's last position,
 * whether the left button is down, and the button a left press may turn into a click. Press and
 * Release first catch up with any move the view has not reported, then choose the target: the
 * capturing button if there is one, else the top-most button under the point. Each event reaches
 * the target in coordinates relative to its top-left corner.
 */
#include "ui/ButtonRouter.h"

TGraphicButton* TButtonRouter::Captured() const {
  // The first button in stacking order that has Capture set.
  for (const auto& b : buttons_)
    if (b->Capture) return b.get();
  return nullptr;
}

TGraphicButton* TButtonRouter::ButtonAt(int x, int y) const {
  // Walks from the last, top-most button down. Bounds are half-open, so a button of zero width or
  // height never matches.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    TGraphicButton& b = **it;
    if (x >= b.Left && x < b.Left + b.Width() && y >= b.Top && y < b.Top + b.Height()) return &b;
  }
  return nullptr;
}

TGraphicButton* TButtonRouter::Target(int x, int y) const {
  TGraphicButton* captured = Captured();
  return captured ? captured : ButtonAt(x, y);
}

void TButtonRouter::CatchUp(int x, int y) {
  // The first event after Leave, or one at a new point, gets its move first, telling whether the
  // left button is held.
  if (!pointerSeen_ || x != pointerX_ || y != pointerY_) Move(leftDown_, x, y);
}

TGraphicButton* TButtonRouter::Press(TMouseButton button, int x, int y, bool doublePress) {
  CatchUp(x, y);
  TGraphicButton* target = Target(x, y);
  if (button == TMouseButton::Left) {
    leftDown_ = true;
    // The second press of a double click clears any pending click.
    clickPending_ = doublePress ? nullptr : target;
  }
  if (target) target->ButtonMouseDown(button, x - target->Left, y - target->Top);
  return target;
}

TGraphicButton* TButtonRouter::Release(TMouseButton button, int x, int y) {
  CatchUp(x, y);
  if (button == TMouseButton::Left) leftDown_ = false;
  // Chosen after leftDown_ clears but before the capture is dropped, so a capturing button gets
  // the release wherever the pointer is.
  TGraphicButton* target = Target(x, y);
  if (!target) return nullptr;
  const int rx = x - target->Left;
  const int ry = y - target->Top;
  if (button == TMouseButton::Left) {
    // The capture ends before the click runs; the release over the button
    // (its edges included) makes the click.
    bool click = clickPending_ == target && rx >= 0 && rx < target->Width() && ry >= 0 && ry < target->Height();
    clickPending_ = nullptr;
    target->Capture = false;
    // If ButtonClick raises, the ButtonMouseUp below is skipped, but the capture has already been
    // let go.
    if (click) target->ButtonClick();
  }
  target->ButtonMouseUp(button, rx, ry);
  return target;
}

TGraphicButton* TButtonRouter::Move(bool leftHeld, int x, int y) {
  pointerSeen_ = true;
  pointerX_ = x;
  pointerY_ = y;
  TGraphicButton* target = Target(x, y);
  if (target) target->ButtonMouseMove(leftHeld, x - target->Left, y - target->Top);
  return target;
}

TGraphicButton* TButtonRouter::Leave() {
  pointerSeen_ = false;
  TGraphicButton* captured = Captured();
  // Any point outside the window is outside every button.
  if (captured) captured->ButtonMouseMove(false, -1, -1);
  return captured;
}
