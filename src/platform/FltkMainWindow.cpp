#include "platform/FltkMainWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/FltkButtonRouter.h"
#include "platform/FltkLabel.h"
#include "platform/ScreenColors.h"
#include "window/MainForm.h"

namespace {

// A window needs at least one pixel each way.
int AtLeastOne(int size) { return std::max(size, 1); }

}  // namespace

TFltkMainWindow::TFltkMainWindow(TMainForm& form)
    : Fl_Double_Window(AtLeastOne(form.Width), AtLeastOne(form.Height)), form_(form), router_(form.Buttons) {
  end();
  border(0);
  callback(OnClose);
  ModelChanged();
}

void TFltkMainWindow::ShowCentred() {
  int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
  Fl::screen_xywh(screenX, screenY, screenW, screenH, 0);
  // A window larger than the screen keeps its top-left corner on it.
  form_.Left = std::max(screenX, screenX + (screenW - w()) / 2);
  form_.Top = std::max(screenY, screenY + (screenH - h()) / 2);
  position(form_.Left, form_.Top);
  show();
}

void TFltkMainWindow::ModelChanged() {
  std::string title = codepage::AnsiToUtf8(form_.Caption);
  if (title != title_) {
    title_ = title;
    copy_label(title_.c_str());
  }
  // The window keeps its top-left corner when the background changes size.
  if (w() != AtLeastOne(form_.Width) || h() != AtLeastOne(form_.Height))
    size(AtLeastOne(form_.Width), AtLeastOne(form_.Height));
  if (form_.MainPath.AutoSize) {
    TLabelSize size = MeasureLabelText(form_.MainPath);
    form_.MainPath.Width = size.Width;
    form_.MainPath.Height = size.Height;
  }
  redraw();
}

void TFltkMainWindow::RepaintNow() {
  ModelChanged();
  Fl::flush();
}

void TFltkMainWindow::draw() {
  TRgb face = ColorValueToRgb(form_.Color);
  fl_color(face.R, face.G, face.B);
  fl_rectf(0, 0, w(), h());
  pictures_.Draw(form_.Background, 0, 0);

  DrawLabel(form_.MainInfo);
  const TImageModel& bar = form_.MainProgressbar;
  pictures_.Draw(bar.Picture, bar.Left, bar.Top, bar.Width, bar.Height);
  DrawLabel(form_.MainPath);
  for (const auto& button : form_.Buttons) pictures_.Draw(button->Shown, button->Left, button->Top);

  pictures_.DropUnused();
}

int TFltkMainWindow::handle(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_ENTER:
    case FL_MOVE:
    case FL_DRAG:
    case FL_LEAVE:
      break;
    default:
      return Fl_Double_Window::handle(event);
  }
  // While a section runs, the window takes no input: dialogs opened by the
  // section run their own event loops, and their pointer traffic (the main
  // window losing the pointer to a dialog) must not reach the buttons.
  if (handlingEvent_) return 1;
  handlingEvent_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{handlingEvent_};

  // A move can change only the buttons' pictures; redraw just when one did.
  const std::vector<const TPicture*> shownBefore = ShownPictures();
  const bool pointerOnly = event != FL_PUSH && event != FL_RELEASE;
  // A click's section runs in here; its error reaches the error display.
  bool running = form_.HandleEvent([&] { RouteFltkMouseEvent(router_, event); });
  if (!running) {
    CloseAllWindows();
  } else if (!pointerOnly || ShownPictures() != shownBefore) {
    ModelChanged();
  }
  return 1;
}

std::vector<const TPicture*> TFltkMainWindow::ShownPictures() const {
  std::vector<const TPicture*> shown;
  for (const auto& button : form_.Buttons) shown.push_back(button->Shown.get());
  return shown;
}

void TFltkMainWindow::CloseAllWindows() {
  while (Fl_Window* window = Fl::first_window()) window->hide();
}

void TFltkMainWindow::OnClose(Fl_Widget* window, void*) {
  // Escape does not close the installer: it has no title bar, and a stray key
  // should not end an installation. Closing through the window manager does.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  window->hide();
}
