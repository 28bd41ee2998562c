#pragma once
// A window's key messages handed to the keyboard focus of its image buttons.

#include <windows.h>

#include "ui/KeyboardFocus.h"

namespace win32ui {

// The focus key of a virtual key (Shift held or not).
TFocusKey FocusKeyOf(WPARAM virtualKey, bool shift);

}  // namespace win32ui
