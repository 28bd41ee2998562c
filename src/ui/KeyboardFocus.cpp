/*
 * Keeps the keyboard focus over a form's buttons. Press does a key's work and returns a button to
 * click, or nullptr; KeyDown then calls Click, whose guard runs ShowFocus whether the section
 * returns or raises. focused_ is only ever compared against the live button list.
 */
#include "ui/KeyboardFocus.h"

#include <algorithm>

namespace {

constexpr int kNone = -1;

}  // namespace

// Only a button whose width and height are both above zero can take the focus; this is how a
// button without a picture is left out.
bool TKeyboardFocus::Focusable(int index) const {
  const TGraphicButton& b = *buttons_[static_cast<size_t>(index)];
  return b.Width() > 0 && b.Height() > 0;
}

TGraphicButton* TKeyboardFocus::Focused() const {
  for (const auto& b : buttons_)
    if (b.get() == focused_) return b.get();
  return nullptr;
}

void TKeyboardFocus::MoveTo(int index) {
  TGraphicButton* old = Focused();
  TGraphicButton* next = index == kNone ? nullptr : buttons_[static_cast<size_t>(index)].get();
  if (old == next) return;
  // The button left behind shows normal unless the mouse is on it.
  if (old && !old->Pressed && !old->Capture) old->ShowState(1);
  focused_ = next;
}

TGraphicButton* TKeyboardFocus::Press(TFocusKey key) {
  const int count = static_cast<int>(buttons_.size());
  switch (key) {
    case TFocusKey::Tab:
    case TFocusKey::ShiftTab: {
      visible_ = true;
      // For Shift+Tab the step is count-1, which modulo count is one back. With four buttons and
      // none focused, Tab starts from 3 and lands on (3+1)%4 = 0, while Shift+Tab starts from 0
      // and lands on (0+3)%4 = 3. At most count candidates are tried, so if none can take the
      // focus it stays put.
      const int step = key == TFocusKey::Tab ? 1 : count - 1;
      int current = kNone;
      for (int i = 0; i < count; ++i)
        if (buttons_[static_cast<size_t>(i)].get() == focused_) current = i;
      int index = current == kNone ? (key == TFocusKey::Tab ? count - 1 : 0) : current;
      for (int tried = 0; tried < count; ++tried) {
        index = (index + step) % count;
        if (Focusable(index)) {
          MoveTo(index);
          break;
        }
      }
      ShowFocus();
      return nullptr;
    }
    case TFocusKey::Enter:
    case TFocusKey::Space: {
      // The flag is set before the target is checked, so a press with nothing focused still needs
      // a KeyUp before that key can click.
      bool& held = key == TFocusKey::Enter ? enterHeld_ : spaceHeld_;
      if (held) return nullptr;
      held = true;
      TGraphicButton* target = Focused();
      if (!target || target->Width() == 0 || target->Height() == 0) return nullptr;
      target->ShowState(3);
      target->Pressed = true;
      return target;
    }
    case TFocusKey::Other:
      return nullptr;
  }
  return nullptr;
}

void TKeyboardFocus::Click(TGraphicButton& button) {
  struct TAfter {
    TKeyboardFocus& self;
    ~TAfter() { self.ShowFocus(); }
  } after{*this};
  button.ButtonClick();
}

void TKeyboardFocus::KeyUp(TFocusKey key) {
  if (key == TFocusKey::Enter) enterHeld_ = false;
  if (key == TFocusKey::Space) spaceHeld_ = false;
}

void TKeyboardFocus::ForgetHeldKeys() {
  enterHeld_ = false;
  spaceHeld_ = false;
}

void TKeyboardFocus::ShowFocus() {
  TGraphicButton* focused = Focused();
  if (focused && !focused->Pressed && focused->CurrentState != 3) focused->ShowState(2);
}

TDeviceRect FocusMarkOnDevice(const TGraphicButton& button, const TDisplayScale& scale) {
  // The inset is kFocusMarkInset, capped at (shorter side - 1) / 2: a 20x10 button gets min(2, 4)
  // = 2, a 3x3 button gets 1, and a button 1 pixel thin gets 0.
  const int inset = std::min(kFocusMarkInset, std::max(0, (std::min(button.Width(), button.Height()) - 1) / 2));
  return RectOnDevice(scale, button.Left + inset, button.Top + inset, button.Width() - 2 * inset,
                      button.Height() - 2 * inset);
}
