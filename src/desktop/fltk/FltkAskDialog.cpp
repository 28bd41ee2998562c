// The ask dialog on screen. FLTK windows have no frame of their own (the
// window manager adds one around the client area), while the dialog's model
// gives the outer position and size of a framed dialog. A bordered dialog
// therefore gets a client area smaller by a fixed frame: a 19-pixel title bar
// and a 3-pixel dialog frame on every side, the classic dialog metrics the
// scripts were laid out for. A borderless dialog's client area is the model's
// size. Edit boxes and push buttons lie above the background and the image
// buttons, as windowed controls do.
//
// Keyboard: Tab goes through the edit boxes, then OK and Cancel (image
// buttons too); the first box starts with the focus and its text selected;
// Enter is OK (or the push button that has the focus), Escape is Cancel.
// Everything is drawn at the desktop's scale, like the main window.

#include "desktop/fltk/FltkAskDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <vector>

#include "base/CodePage.h"
#include "desktop/fltk/FltkButtonRouter.h"
#include "desktop/fltk/FltkDisplayScale.h"
#include "desktop/fltk/FltkFonts.h"
#include "desktop/fltk/FltkPictureCache.h"
#include "desktop/fltk/ScreenColors.h"
#include "ui/AskForm.h"
#include "ui/ButtonRouter.h"
#include "ui/DisplayScale.h"
#include "ui/KeyboardFocus.h"

namespace {

constexpr int kTitleBarHeight = 19;
constexpr int kDialogFrame = 3;
// Classic system colours by index: window background and window text.
constexpr int32_t kColorWindow = static_cast<int32_t>(0x80000005u);

// A push button that closes the dialog with its modal result.
class TResultButton : public Fl_Button {
 public:
  TResultButton(const TPushButtonModel& model, const TDeviceRect& r)
      : Fl_Button(r.Left, r.Top, r.Width, r.Height), Result(model.ModalResult) {}
  int Result;
};

// An image button's place in the Tab order: it takes the focus and clicks
// its button on Enter or Space; the dialog draws the picture and the mark.
class TImageButtonStop : public Fl_Widget {
 public:
  TImageButtonStop(TGraphicButton& button, const TDeviceRect& r)
      : Fl_Widget(r.Left, r.Top, r.Width, r.Height), Button(button) {
    box(FL_NO_BOX);
  }
  void draw() override {}
  int handle(int event) override {
    switch (event) {
      case FL_FOCUS:
      case FL_UNFOCUS:
        window()->redraw();
        return 1;
      case FL_KEYBOARD:
        if (Fl::event_key() == ' ') {
          Button.ButtonClick();
          do_callback();
          return 1;
        }
        return 0;
      default:
        return 0;  // the mouse belongs to the dialog's router
    }
  }
  TGraphicButton& Button;
};

Fl_Color ToFlColor(int32_t color) {
  TRgb rgb = ColorValueToRgb(color);
  return fl_rgb_color(rgb.R, rgb.G, rgb.B);
}

class TAskWindow : public Fl_Double_Window {
 public:
  explicit TAskWindow(TMyAskForm& dialog)
      : Fl_Double_Window(1, 1),
        scale_(FltkDesktopScale()),
        dialog_(dialog),
        router_(dialog.ImageButtons) {
    resize(scale_.ToDevice(ClientLeft(dialog)), scale_.ToDevice(ClientTop(dialog)),
           std::max(1, scale_.ToDevice(ClientWidth(dialog))), std::max(1, scale_.ToDevice(ClientHeight(dialog))));
    copy_label(codepage::Cp1250ToUtf8(dialog.Caption).c_str());
    if (!dialog.HasBorder) border(0);
    const TFltkFont font = FltkFontFor(dialog.Font, scale_.DotsPerInch());
    const Fl_Color face = ToFlColor(dialog.Color);
    color(face);
    begin();
    // Children in focus order: the boxes, then OK, then Cancel.
    for (TAskBox& box : dialog.Boxes) {
      const TEditModel& e = box.Edit;
      const TDeviceRect r = RectOnDevice(scale_, e.Left, e.Top, e.Width, e.Height);
      auto* input = new Fl_Input(r.Left, r.Top, r.Width, r.Height);
      input->textfont(font.Face);
      input->textsize(font.PixelSize);
      input->color(ToFlColor(kColorWindow));
      input->textcolor(ToFlColor(kColorWindowText));
      input->value(codepage::Cp1250ToUtf8(e.Text).c_str());
      inputs_.push_back(input);
    }
    for (int result : {1, 2}) {
      for (const auto& image : dialog.ImageButtons) {
        if (image->ResultCode != result) continue;
        auto* stop = new TImageButtonStop(*image, RectOnDevice(scale_, image->Left, image->Top, image->Width(),
                                                                image->Height()));
        stop->callback(ImageButtonKeyed, this);
        stops_.push_back(stop);
      }
      for (const TPushButtonModel& b : dialog.PushButtons) {
        if (b.ModalResult != result) continue;
        auto* button = new TResultButton(b, RectOnDevice(scale_, b.Left, b.Top, b.Width, b.Height));
        button->copy_label(codepage::Cp1250ToUtf8(b.Caption).c_str());  // "&" marks the access key
        button->labelfont(font.Face);
        button->labelsize(font.PixelSize);
        button->color(face);
        button->callback(PushButtonClicked, this);
      }
    }
    end();
    // The close box closes the dialog without a result.
    callback(CloseRequested, this);
    set_modal();
  }

  // Shows the dialog and runs the loop until it closes; the boxes' texts go
  // back into the model.
  int Run() {
    show();
    if (!inputs_.empty()) {
      inputs_.front()->take_focus();
      inputs_.front()->position(inputs_.front()->size(), 0);  // all of it selected
    }
    while (shown()) Fl::wait();
    for (size_t i = 0; i < inputs_.size(); ++i)
      dialog_.Boxes[i].Edit.Text = codepage::Utf8ToCp1250(inputs_[i]->value());
    return dialog_.ModalResult;
  }

 protected:
  void draw() override {
    // Only a child's own change (a caret, a typed letter) leaves the rest alone.
    if (damage() & ~FL_DAMAGE_CHILD) {
      fl_color(color());
      fl_rectf(0, 0, w(), h());
      pictures_.Draw(scaled_.For(dialog_.Background, scale_), 0, 0);
      for (const auto& button : dialog_.ImageButtons)
        pictures_.Draw(scaled_.For(button->Shown, scale_), scale_.ToDevice(button->Left), scale_.ToDevice(button->Top));
      for (TImageButtonStop* stop : stops_) {
        if (Fl::focus() != stop) continue;
        const TDeviceRect mark = FocusMarkOnDevice(stop->Button, scale_);
        fl_color(FL_BLACK);
        fl_line_style(FL_DOT);
        fl_rect(mark.Left, mark.Top, mark.Width, mark.Height);
        fl_line_style(0);
      }
      scaled_.DropUnused();
    }
    draw_children();
  }

  int handle(int event) override {
    switch (event) {
      case FL_PUSH:
      case FL_RELEASE:
      case FL_DRAG:
      case FL_MOVE:
      case FL_ENTER:
      case FL_LEAVE:
        return HandleMouse(event);
      case FL_KEYBOARD:
      case FL_SHORTCUT:
        // What the focused control left unused: Enter and Escape answer.
        if (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) {
          Answer(true);
          return 1;
        }
        if (Fl::event_key() == FL_Escape) {
          Answer(false);
          return 1;
        }
        return Fl_Double_Window::handle(event);
      default:
        return Fl_Double_Window::handle(event);
    }
  }

 private:
  static int ClientLeft(const TMyAskForm& d) { return d.Left + (d.HasBorder ? kDialogFrame : 0); }
  static int ClientTop(const TMyAskForm& d) { return d.Top + (d.HasBorder ? kDialogFrame + kTitleBarHeight : 0); }
  static int ClientWidth(const TMyAskForm& d) { return std::max(1, d.Width - (d.HasBorder ? 2 * kDialogFrame : 0)); }
  static int ClientHeight(const TMyAskForm& d) {
    return std::max(1, d.Height - (d.HasBorder ? 2 * kDialogFrame + kTitleBarHeight : 0));
  }

  // The pointer over an edit box or push button belongs to it, unless an
  // image button holds the mouse capture.
  bool OverWindowedControl() const {
    for (int i = 0; i < children(); ++i)
      if (!dynamic_cast<const TImageButtonStop*>(child(i)) && Fl::event_inside(child(i))) return true;
    return false;
  }

  // Enter: the focused push or image button, else OK; Escape: Cancel. An
  // image OK or Cancel button is clicked, as the mouse would.
  void Answer(bool ok) {
    if (ok) {
      if (auto* push = dynamic_cast<TResultButton*>(Fl::focus())) {
        dialog_.ModalResult = push->Result;
        hide();
        return;
      }
      if (auto* stop = dynamic_cast<TImageButtonStop*>(Fl::focus())) {
        stop->Button.ButtonClick();
        if (dialog_.ModalResult != 0) hide();
        return;
      }
    }
    const int result = ok ? 1 : 2;
    for (const auto& image : dialog_.ImageButtons)
      if (image->ResultCode == result) {
        image->ButtonClick();
        break;
      }
    dialog_.ModalResult = result;
    hide();
  }

  int HandleMouse(int event) {
    const bool toButtons = router_.Captured() || !OverWindowedControl() || event == FL_LEAVE;
    TGraphicButton* touched = toButtons ? RouteFltkMouseEvent(router_, event, scale_) : nullptr;
    if (touched) redraw();
    if (dialog_.ModalResult != 0) {
      hide();
      return 1;
    }
    // A press on an image button keeps the drag and the release coming here.
    if (event == FL_PUSH && touched) return 1;
    int used = Fl_Double_Window::handle(event);
    // Moves keep coming only to a window that wants them.
    return event == FL_ENTER || event == FL_MOVE || touched ? 1 : used;
  }

  static void PushButtonClicked(Fl_Widget* button, void* window) {
    auto* self = static_cast<TAskWindow*>(window);
    self->dialog_.ModalResult = static_cast<TResultButton*>(button)->Result;
    self->hide();
  }

  static void ImageButtonKeyed(Fl_Widget*, void* window) {
    auto* self = static_cast<TAskWindow*>(window);
    if (self->dialog_.ModalResult != 0) self->hide();
  }

  static void CloseRequested(Fl_Widget*, void* window) {
    auto* self = static_cast<TAskWindow*>(window);
    self->dialog_.ModalResult = 0;
    self->hide();
  }

  TDisplayScale scale_;
  TMyAskForm& dialog_;
  TButtonRouter router_;
  TFltkPictureCache pictures_;
  TScaledPictures scaled_;
  std::vector<Fl_Input*> inputs_;  // owned by the window as its children
  std::vector<TImageButtonStop*> stops_;  // the same
};

}  // namespace

int RunFltkAskDialog(TMyAskForm& dialog) {
  dialog.ModalResult = 0;
  TAskWindow window(dialog);
  return window.Run();
}
