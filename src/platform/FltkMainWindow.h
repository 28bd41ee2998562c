#pragma once
// The main window on the toolkit: a borderless window that draws the form's
// model (background, labels, progress picture, image buttons, in the order
// they were created) and hands mouse events to the image buttons. The model
// keeps all state; the window only shows it.

#include <FL/Fl_Double_Window.H>

#include <string>
#include <vector>

#include "platform/FltkPictureCache.h"
#include "window/ButtonRouter.h"

class TMainForm;

class TFltkMainWindow : public Fl_Double_Window {
 public:
  explicit TFltkMainWindow(TMainForm& form);

  // Centres the window on the screen, notes the position in the model and shows it.
  void ShowCentred();
  // The model changed: take its title and size and draw it at the next chance.
  void ModelChanged();
  // The same, drawn before returning, for a command that keeps the thread busy.
  void RepaintNow();

  void draw() override;
  int handle(int event) override;

 private:
  std::vector<const TPicture*> ShownPictures() const;
  // After a script asked to quit: every window goes, so the event loop ends.
  static void CloseAllWindows();
  static void OnClose(Fl_Widget* window, void*);

  TMainForm& form_;
  TButtonRouter router_;
  TFltkPictureCache pictures_;
  std::string title_;
  bool handlingEvent_ = false;
};
