/*
 * Finds the dots per inch a window is drawn at and declares the process DPI-aware. Both look up
 * their user32 exports by name at run time, so a system that lacks one falls back to an older call
 * instead of failing to load.
 */
#include "desktop/win32/Win32Scale.h"

#include "desktop/win32/Win32Look.h"

namespace win32ui {

namespace {

template <typename Function>
Function UserFunction(const char* name) {
  // A module that is not loaded and an export that is missing both give nullptr.
  HMODULE user = ::GetModuleHandleW(L"user32.dll");
  return user ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user, name))) : nullptr;
}

}  // namespace

TDisplayScale WindowScale(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // Resolved on the first call only and kept for the rest of the process.
  static const auto getDpiForWindow = UserFunction<GetDpiForWindowFn>("GetDpiForWindow");
  if (window && getDpiForWindow) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi != 0) return TDisplayScale(static_cast<int>(dpi));
  }
  return TDisplayScale(ScreenDotsPerInch());
}

void DeclareDpiAwareness() {
  using SetContextFn = BOOL(WINAPI*)(HANDLE);
  using SetAwareFn = BOOL(WINAPI*)();
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 is (HANDLE)-4.
  if (const auto setContext = UserFunction<SetContextFn>("SetProcessDpiAwarenessContext")) {
    // Only success returns here; a FALSE result still tries SetProcessDPIAware.
    if (setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
  }
  if (const auto setAware = UserFunction<SetAwareFn>("SetProcessDPIAware")) setAware();
}

}  // namespace win32ui
