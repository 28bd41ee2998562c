#pragma once
// The window classes of this program's own windows.

#include <windows.h>

namespace win32ui {

// Registers the class once; a later call finds it registered and does
// nothing. Double clicks arrive as their own messages (the second press of a
// pair); withProgramIcon gives the windows the program's icon.
void RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure, bool withProgramIcon);

}  // namespace win32ui
