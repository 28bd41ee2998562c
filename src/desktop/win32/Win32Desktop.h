#pragma once
// The windowed program's desktop on Win32: the system's modal dialogs, and
// the main window that shows the form's model and runs the message loop.

#include <windows.h>

#include <memory>

#include "ui/Desktop.h"

namespace win32ui {

class TMainWindow;

class TWin32Desktop : public TDesktop {
 public:
  TWin32Desktop();
  ~TWin32Desktop() override;

  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;
  bool AskForFile(const std::string& initialDir, const std::string& filter, std::string& chosen) override;
  int ShowAskDialog(TMyAskForm& dialog) override;
  void RepaintNow(TMainForm& form) override;

  // Shows the form's main window centred on the screen and handles messages
  // until it is closed or the script quits.
  void RunMainWindow(TMainForm& form);

 private:
  // A modal dialog runs its own message loop: the main window shows any
  // change made so far while it is open. Returns the dialog's owner.
  HWND BeforeModal();

  // The window answers screen readers through COM: the thread is an apartment.
  bool comStarted_ = false;
  std::unique_ptr<TMainWindow> window_;
};

}  // namespace win32ui
