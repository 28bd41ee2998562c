// The ask dialog on screen. FLTK windows have no frame of their own (the
// window manager adds one around the client area), while the dialog's model
// gives the outer position and size of a framed dialog. A bordered dialog
// therefore gets a client area smaller by a fixed frame: a 19-pixel title bar
// and a 3-pixel dialog frame on every side, the classic dialog metrics the
// scripts were laid out for. A borderless dialog's client area is the model's
// size. Edit boxes and push buttons lie above the background and the image
// buttons, as windowed controls do.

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
#include "desktop/fltk/FltkFonts.h"
#include "desktop/fltk/FltkPictureCache.h"
#include "desktop/fltk/ScreenColors.h"
#include "ui/AskForm.h"
#include "ui/ButtonRouter.h"

namespace {

constexpr int kTitleBarHeight = 19;
constexpr int kDialogFrame = 3;
// Classic system colours by index: window background and window text.
constexpr int32_t kColorWindow = static_cast<int32_t>(0x80000005u);

// A push button that closes the dialog with its modal result.
class TResultButton : public Fl_Button {
 public:
  explicit TResultButton(const TPushButtonModel& model)
      : Fl_Button(model.Left, model.Top, model.Width, model.Height), Result(model.ModalResult) {}
  int Result;
};

Fl_Color ToFlColor(int32_t color) {
  TRgb rgb = ColorValueToRgb(color);
  return fl_rgb_color(rgb.R, rgb.G, rgb.B);
}

class TAskWindow : public Fl_Double_Window {
 public:
  explicit TAskWindow(TMyAskForm& dialog)
      : Fl_Double_Window(ClientLeft(dialog), ClientTop(dialog), ClientWidth(dialog), ClientHeight(dialog)),
        dialog_(dialog),
        router_(dialog.ImageButtons) {
    copy_label(codepage::Cp1250ToUtf8(dialog.Caption).c_str());
    if (!dialog.HasBorder) border(0);
    const TFltkFont font = FltkFontFor(dialog.Font);
    const Fl_Color face = ToFlColor(dialog.Color);
    color(face);
    begin();
    // Windowed controls in creation order, which is also the focus order.
    for (TAskBox& box : dialog.Boxes) {
      const TEditModel& e = box.Edit;
      auto* input = new Fl_Input(e.Left, e.Top, e.Width, e.Height);
      input->textfont(font.Face);
      input->textsize(font.PixelSize);
      input->color(ToFlColor(kColorWindow));
      input->textcolor(ToFlColor(kColorWindowText));
      input->value(codepage::Cp1250ToUtf8(e.Text).c_str());
      inputs_.push_back(input);
    }
    for (const TPushButtonModel& b : dialog.PushButtons) {
      auto* button = new TResultButton(b);
      button->copy_label(codepage::Cp1250ToUtf8(b.Caption).c_str());  // "&" marks the access key
      button->labelfont(font.Face);
      button->labelsize(font.PixelSize);
      button->color(face);
      button->callback(PushButtonClicked, this);
    }
    end();
    // The close box and Escape close the dialog without a result.
    callback(CloseRequested, this);
    set_modal();
  }

  // Shows the dialog and runs the loop until it closes; the boxes' texts go
  // back into the model.
  int Run() {
    show();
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
      pictures_.Draw(dialog_.Background, 0, 0);
      for (const auto& button : dialog_.ImageButtons) pictures_.Draw(button->Shown, button->Left, button->Top);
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
      if (Fl::event_inside(child(i))) return true;
    return false;
  }

  int HandleMouse(int event) {
    const bool toButtons = router_.Captured() || !OverWindowedControl() || event == FL_LEAVE;
    TGraphicButton* touched = toButtons ? RouteFltkMouseEvent(router_, event) : nullptr;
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

  static void CloseRequested(Fl_Widget*, void* window) {
    auto* self = static_cast<TAskWindow*>(window);
    self->dialog_.ModalResult = 0;
    self->hide();
  }

  TMyAskForm& dialog_;
  TButtonRouter router_;
  TFltkPictureCache pictures_;
  std::vector<Fl_Input*> inputs_;  // owned by the window as its children
};

}  // namespace

int RunFltkAskDialog(TMyAskForm& dialog) {
  dialog.ModalResult = 0;
  TAskWindow window(dialog);
  return window.Run();
}
