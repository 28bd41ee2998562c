/*
 * Implements the desktop on FLTK. The constructor routes the toolkit's fatal errors to an exit
 * with a message, sets the look and opens the display. Every dialog method first calls
 * BeforeModal, so the main window shows the model's latest state, and then runs its modal dialog.
 * RunMainWindow owns the main window only while Fl::run() lasts, so outside that window_ is null
 * and BeforeModal and RepaintNow do nothing.
 */
#include "desktop/fltk/FltkDesktop.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "desktop/fltk/FltkAskDialog.h"
#include "desktop/fltk/FltkMainWindow.h"
#include "desktop/fltk/FltkMessageBox.h"
#include "desktop/fltk/FltkOpenFileDialog.h"

namespace {

// The toolkit's fatal errors (chiefly a display that cannot be opened) end
// the program with exit code 1 and a line saying why.
[[noreturn]] void ToolkitFailure(const char* format, ...) {
  std::fputs("setup: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  // The hint about DISPLAY is added only when the variable is unset or empty; otherwise the
  // toolkit's own message has to say why.
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) std::fputs("setup: the installer needs a graphical display; DISPLAY is not set\n", stderr);
  std::exit(1);
}

}  // namespace

TFltkDesktop::TFltkDesktop() {
  // This is set before fl_open_display() below, so a display that cannot be opened already ends
  // through ToolkitFailure.
  Fl::fatal = ToolkitFailure;
  Fl::scheme("gtk+");
  Fl::visual(FL_RGB);
  fl_open_display();
  // Dialogs of the toolkit open centred, not under the pointer.
  fl_message_hotspot(0);
}

TFltkDesktop::~TFltkDesktop() = default;

void TFltkDesktop::BeforeModal() {
  if (window_) window_->ModelChanged();
}

void TFltkDesktop::ShowMessage(const std::string& caption, const std::string& text) {
  BeforeModal();
  RunFltkMessageBox(caption, text, TMessageIcon::Plain);
}

void TFltkDesktop::ShowError(const std::string& caption, const std::string& text) {
  BeforeModal();
  RunFltkMessageBox(caption, text, TMessageIcon::Stop);
}

bool TFltkDesktop::AskForFile(const std::string& initialDir, const std::string& filter, std::string& chosen) {
  BeforeModal();
  return RunFltkOpenFileDialog(initialDir, filter, chosen);
}

int TFltkDesktop::ShowAskDialog(TMyAskForm& dialog) {
  BeforeModal();
  return RunFltkAskDialog(dialog);
}

void TFltkDesktop::RepaintNow(TMainForm&) {
  if (window_) window_->RepaintNow();
}

void TFltkDesktop::RunMainWindow(TMainForm& form) {
  window_ = std::make_unique<TFltkMainWindow>(form);
  window_->ShowCentred();
  Fl::run();
  // The window is destroyed once the loop has ended, and window_ goes back to null for any later
  // dialog.
  window_.reset();
}
