/*
 * Implements the desktop on Win32. The constructor sets up DPI awareness, a COM apartment and the
 * common controls. Each modal dialog repaints the main window first and takes it as its owner.
 * RunMainWindow creates the window, loops until it is closed, then destroys it. The destructor
 * destroys the window before leaving COM.
 */
#include "desktop/win32/Win32Desktop.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "desktop/win32/Win32AskDialog.h"
#include "desktop/win32/Win32Dialogs.h"
#include "desktop/win32/Win32MainWindow.h"
#include "desktop/win32/Win32Scale.h"

namespace win32ui {

TWin32Desktop::TWin32Desktop() {
  // As the manifest asks; for a copy of the program that lost its manifest.
  DeclareDpiAwareness();
  // Any success code, S_FALSE for an apartment already started included, is owed one
  // CoUninitialize; a failure is owed none.
  comStarted_ = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  // The standard buttons and edit boxes in the look of the system (common
  // controls 6, which the manifest asks for).
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
}

TWin32Desktop::~TWin32Desktop() {
  window_.reset();
  if (comStarted_) ::CoUninitialize();
}

HWND TWin32Desktop::BeforeModal() {
  // With no main window, or none whose handle exists, dialogs get no owner, and a message box then
  // becomes task-modal.
  if (!window_ || !window_->Handle()) return nullptr;
  window_->RepaintNow();
  return window_->Handle();
}

void TWin32Desktop::ShowMessage(const std::string& caption, const std::string& text) {
  RunMessageBox(BeforeModal(), caption, text, TMessageIcon::None);
}

void TWin32Desktop::ShowError(const std::string& caption, const std::string& text) {
  RunMessageBox(BeforeModal(), caption, text, TMessageIcon::Stop);
}

bool TWin32Desktop::AskForFile(const std::string& initialDir, const std::string& filter, std::string& chosen) {
  return RunOpenFileDialog(BeforeModal(), initialDir, filter, chosen);
}

int TWin32Desktop::ShowAskDialog(TMyAskForm& dialog) { return RunAskDialog(dialog, BeforeModal()); }

void TWin32Desktop::RepaintNow(TMainForm&) {
  if (window_) window_->RepaintNow();
}

void TWin32Desktop::RunMainWindow(TMainForm& form) {
  window_ = std::make_unique<TMainWindow>(form);
  if (!window_->Handle()) {
    window_.reset();
    return;
  }
  window_->ShowCentred();
  MSG message;
  // GetMessageW gives 0 on WM_QUIT and -1 on error; both end the loop.
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  window_.reset();
}

}  // namespace win32ui
