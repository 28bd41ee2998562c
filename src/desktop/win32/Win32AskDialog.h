#pragma once
// The ask dialog on Win32.

#include <windows.h>

class TMyAskForm;

namespace win32ui {

// Where the dialog's client area lies on the screen. A bordered dialog's
// client area is smaller than the model's outer size by a fixed 19-pixel
// title bar and a 3-pixel frame on each side, the classic dialog metrics the
// scripts were laid out for (and the Linux window's); the system's own frame
// is then added around it. Without a border both are the same.
RECT AskDialogClientArea(const TMyAskForm& dialog);

// Shows the dialog modally over the owner (which may be null) and returns its
// modal result; the boxes' texts go back into the model.
int RunAskDialog(TMyAskForm& dialog, HWND owner);

}  // namespace win32ui
