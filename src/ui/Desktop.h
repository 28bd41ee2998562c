#pragma once
// Everything modal goes through the desktop: message dialogs, the error
// display, the open-file dialog and the ask dialog. The windowed program has
// an FLTK desktop; the headless runner a console desktop. Texts are Windows-1250.

#include <string>

class TMainForm;
class TMyAskForm;

class TDesktop {
 public:
  virtual ~TDesktop() = default;

  // Modal message: one OK button, no icon.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
  // Modal error display: stop icon, one OK button.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
  // Modal open-file dialog. The filter is "Description|*.a;*.b|...". Returns
  // true with the chosen file's full name when confirmed. Never changes the
  // current directory.
  virtual bool AskForFile(const std::string& initialDir, const std::string& filter, std::string& chosen) = 0;
  // Shows the ask dialog modally; returns its modal result (1 OK, 2 Cancel,
  // anything else for a dialog closed another way).
  virtual int ShowAskDialog(TMyAskForm& dialog) = 0;
  // The main window's model changed: draw it now, not at the next turn of the loop.
  virtual void RepaintNow(TMainForm& form) = 0;
};
