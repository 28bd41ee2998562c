#pragma once
// The windowed program's desktop on FLTK: real modal dialogs, and the main
// window that shows the form's model and runs the event loop.

#include <memory>

#include "ui/Desktop.h"

class TFltkMainWindow;

class TFltkDesktop : public TDesktop {
 public:
  // Opens the display and sets the toolkit's look. Without a display the
  // program ends here with a message and exit code 1.
  TFltkDesktop();
  ~TFltkDesktop() override;

  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;
  bool AskForFile(const std::string& initialDir, const std::string& filter, std::string& chosen) override;
  int ShowAskDialog(TMyAskForm& dialog) override;
  void RepaintNow(TMainForm& form) override;

  // Shows the form's main window centred on the screen and handles events
  // until it is closed or the script quits.
  void RunMainWindow(TMainForm& form);

 private:
  // A modal dialog runs its own event loop: the main window shows any
  // change made so far while it is open.
  void BeforeModal();

  std::unique_ptr<TFltkMainWindow> window_;
};
