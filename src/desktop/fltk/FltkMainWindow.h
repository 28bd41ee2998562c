#pragma once
// The main window on the toolkit: a borderless window that draws the form's
// model (background, labels, progress picture, image buttons, in the order
// they were created) and hands mouse and key events to the image buttons.
// The model keeps all state; the window only shows it, at the desktop's
// scale (the model stays in the script's pixels).

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "desktop/fltk/FltkPictureCache.h"
#include "ui/ButtonRouter.h"
#include "ui/Controls.h"
#include "ui/DisplayScale.h"
#include "ui/KeyboardFocus.h"

class TMainForm;

// Double-buffered by hand: the window's picture is kept in a buffer of its
// own and copied to the screen only where it changed. (The toolkit's double
// buffer copies the whole window at every redraw, which at each progress step
// of a long command costs more than the step.)
class TFltkMainWindow : public Fl_Window {
 public:
  explicit TFltkMainWindow(TMainForm& form);
  ~TFltkMainWindow() override;

  // Centres the window on the screen, notes the position in the model and shows it.
  void ShowCentred();
  // The model changed: take its title and size and draw it at the next chance.
  void ModelChanged();
  // The same, drawn before returning, for a command that keeps the thread busy.
  void RepaintNow();

  void draw() override;
  void flush() override;
  void hide() override;
  int handle(int event) override;

 private:
  // Everything draw() shows, apart from the progress picture's width. When
  // only that width changes, as at every progress step of a long command,
  // just the stretch between the old and the new width is drawn again.
  struct TScene {
    int width, height;
    int32_t color;
    const TPicture* background;
    TLabelModel info, path;
    const TPicture* bar;
    int barLeft, barTop, barHeight;
    std::vector<std::tuple<const TPicture*, int, int>> buttons;
    const void* focused;
    bool focusVisible;
    bool operator==(const TScene&) const = default;
  };
  TScene SceneOfModel() const;
  int HandleKey(int event);
  // The stretch of the progress picture between two widths, on the device.
  TDeviceRect ProgressStretch(int from, int to) const;
  // Marks what changed since the last call for drawing.
  void Invalidate();
  void DrawScene();

  // After a script asked to quit: every window goes, so the event loop ends.
  static void CloseAllWindows();
  static void OnClose(Fl_Widget* window, void*);

  TMainForm& form_;
  TDisplayScale scale_;
  TButtonRouter router_;
  TKeyboardFocus focus_;
  TScaledPictures scaled_;
  TFltkPictureCache pictures_;
  std::string title_;
  bool handlingEvent_ = false;
  std::optional<TScene> scene_;  // as last handed to the toolkit to draw
  int barWidth_ = 0;
  // Damage of the progress picture alone, as a toolkit damage bit and the
  // stretch it covers (x, width), until the next draw.
  static constexpr unsigned char kProgressDamage = 0x10;  // FL_DAMAGE_USER1
  int progressFrom_ = 0, progressTo_ = 0;
  // The window's picture, while it is shown.
  Fl_Offscreen buffer_ = 0;
  int bufferWidth_ = 0, bufferHeight_ = 0;
  void DropBuffer();
};
