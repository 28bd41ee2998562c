#pragma once
// The scale a window is drawn at on Windows: the dots per inch of the
// monitor it is on where the system tells a window's own (per-monitor
// awareness, Windows 10 1607 and later), else the system's (Windows 7 and
// 8, and a program the system does not treat as DPI-aware, which always
// reads 96).

#include <windows.h>

#include "ui/DisplayScale.h"

namespace win32ui {

TDisplayScale WindowScale(HWND window);

// Declares the process per-monitor aware (version 2) where the system knows
// it, which the manifest asks for too; harmless where the manifest did it.
void DeclareDpiAwareness();

}  // namespace win32ui
