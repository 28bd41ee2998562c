/*
 * Maps virtual keys to focus keys: Tab splits on Shift, Enter and Space map directly, anything
 * else is Other.
 */
#include "desktop/win32/Win32Keys.h"

namespace win32ui {

TFocusKey FocusKeyOf(WPARAM virtualKey, bool shift) {
  switch (virtualKey) {
    case VK_TAB: return shift ? TFocusKey::ShiftTab : TFocusKey::Tab;
    case VK_RETURN: return TFocusKey::Enter;
    case VK_SPACE: return TFocusKey::Space;
    default: return TFocusKey::Other;
  }
}

}  // namespace win32ui
