/*
 * Registers a window class under the program's instance, with an arrow cursor and double-click
 * messages, unless GetClassInfoExW already finds a class of that name.
 */
#include "desktop/win32/WindowClass.h"

namespace win32ui {

void RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure, bool withProgramIcon) {
  HINSTANCE program = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  if (::GetClassInfoExW(program, name, &windowClass)) return;  // registered before
  // Cleared again so nothing the look-up wrote stays in the new class.
  windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = program;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  if (withProgramIcon) windowClass.hIcon = ::LoadIconW(program, MAKEINTRESOURCEW(1));
  windowClass.lpszClassName = name;
  ::RegisterClassExW(&windowClass);
}

}  // namespace win32ui
