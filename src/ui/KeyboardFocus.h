#pragma once
// The keyboard on a window of image buttons. The buttons, in the order they
// were created, are the Tab order; at first none has the focus, so a stray
// Enter does nothing. The first Tab focuses the first button, the first
// Shift+Tab the last; after that both move on, wrapping. Enter and Space
// click the focused button the way a mouse click does, once per press: a
// held key that repeats clicks no more until it has been let go. The focused
// button shows its hovered picture, and the view draws a focus mark around
// it once FocusVisible says the keyboard has been used.
//
// A button without a picture can be neither seen nor clicked: it is left
// out of the Tab order.

#include <memory>
#include <vector>

#include "ui/DisplayScale.h"
#include "ui/GraphicButton.h"

enum class TFocusKey { Tab, ShiftTab, Enter, Space, Other };

class TKeyboardFocus {
 public:
  using Buttons = std::vector<std::unique_ptr<TGraphicButton>>;
  explicit TKeyboardFocus(const Buttons& buttons) : buttons_(buttons) {}

  // A key went down (also each repeat of a held key). Returns true when the
  // key was one of the focus keys. A click runs the button's section inside
  // this call and raises what the section raised; the button shows its
  // pressed picture first, and beforeClick (may be empty) lets the view draw
  // it before the section starts.
  template <typename BeforeClick>
  bool KeyDown(TFocusKey key, BeforeClick&& beforeClick) {
    TGraphicButton* target = Press(key);
    if (target) {
      beforeClick();
      Click(*target);
    }
    return key != TFocusKey::Other;
  }
  bool KeyDown(TFocusKey key) {
    return KeyDown(key, [] {});
  }
  void KeyUp(TFocusKey key);
  // The window lost the keyboard (a dialog opened, another window was
  // chosen): the keys it saw go down may come up elsewhere.
  void ForgetHeldKeys();

  TGraphicButton* Focused() const;
  bool FocusVisible() const { return visible_; }
  // After any event: the focused button shows its hovered picture unless a
  // press is under way (the mouse may have shown it normal).
  void ShowFocus();

 private:
  TGraphicButton* Press(TFocusKey key);
  void Click(TGraphicButton& button);
  void MoveTo(int index);
  bool Focusable(int index) const;

  const Buttons& buttons_;
  const TGraphicButton* focused_ = nullptr;
  bool visible_ = false;
  bool enterHeld_ = false;
  bool spaceHeld_ = false;
};

// The focus mark: a dotted rectangle just inside the focused button's edge
// (kFocusMarkInset script pixels in), on the device.
constexpr int kFocusMarkInset = 2;
TDeviceRect FocusMarkOnDevice(const TGraphicButton& button, const TDisplayScale& scale);
