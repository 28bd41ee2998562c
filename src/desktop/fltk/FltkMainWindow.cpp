#include "desktop/fltk/FltkMainWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "base/CodePage.h"
#include "desktop/fltk/FltkButtonRouter.h"
#include "desktop/fltk/FltkLabel.h"
#include "desktop/fltk/ScreenColors.h"
#include "ui/MainForm.h"

namespace {

// A window needs at least one pixel each way.
int AtLeastOne(int size) { return std::max(size, 1); }

}  // namespace

TFltkMainWindow::TFltkMainWindow(TMainForm& form)
    : Fl_Window(AtLeastOne(form.Width), AtLeastOne(form.Height)), form_(form), router_(form.Buttons) {
  end();
  border(0);
  callback(OnClose);
  ModelChanged();
}

TFltkMainWindow::~TFltkMainWindow() { DropBuffer(); }

void TFltkMainWindow::DropBuffer() {
  if (buffer_) fl_delete_offscreen(buffer_);
  buffer_ = 0;
}

void TFltkMainWindow::hide() {
  DropBuffer();
  Fl_Window::hide();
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
  std::string title = codepage::Cp1250ToUtf8(form_.Caption);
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
  Invalidate();
}

TFltkMainWindow::TScene TFltkMainWindow::SceneOfModel() const {
  TScene scene{w(), h(), form_.Color, form_.Background.get(), form_.MainInfo, form_.MainPath,
               form_.MainProgressbar.Picture.get(), form_.MainProgressbar.Left, form_.MainProgressbar.Top,
               form_.MainProgressbar.Height, {}};
  for (const auto& button : form_.Buttons) scene.buttons.emplace_back(button->Shown.get(), button->Left, button->Top);
  return scene;
}

void TFltkMainWindow::Invalidate() {
  TScene scene = SceneOfModel();
  const int barWidth = form_.MainProgressbar.Width;
  if (scene_ && *scene_ == scene) {
    if (barWidth == barWidth_) return;  // nothing to draw again
    int from = std::max(0, std::min(barWidth, barWidth_));
    int to = std::max(0, std::max(barWidth, barWidth_));
    if (to > from) {
      if (damage() & kProgressDamage) {  // not drawn yet: one stretch covers both
        from = std::min(from, progressFrom_);
        to = std::max(to, progressTo_);
      }
      progressFrom_ = from;
      progressTo_ = to;
      damage(kProgressDamage, form_.MainProgressbar.Left + from, form_.MainProgressbar.Top, to - from,
             form_.MainProgressbar.Height);
    }
  } else {
    redraw();
  }
  scene_ = std::move(scene);
  barWidth_ = barWidth;
}

void TFltkMainWindow::RepaintNow() {
  ModelChanged();
  Fl::flush();
}

void TFltkMainWindow::draw() { DrawScene(); }

void TFltkMainWindow::flush() {
  if (!shown()) return;
  make_current();
  const bool newBuffer = !buffer_ || bufferWidth_ != w() || bufferHeight_ != h();
  if (newBuffer) {
    DropBuffer();
    buffer_ = fl_create_offscreen(w(), h());
    bufferWidth_ = w();
    bufferHeight_ = h();
  }
  // Progress alone: the same drawing, kept to the stretch that changed, and
  // only that stretch copied to the screen. Anything else, or a window the
  // system uncovered, is drawn and copied whole.
  const bool progressOnly = !newBuffer && damage() == kProgressDamage;
  const int x = progressOnly ? form_.MainProgressbar.Left + progressFrom_ : 0;
  const int y = progressOnly ? form_.MainProgressbar.Top : 0;
  const int width = progressOnly ? progressTo_ - progressFrom_ : w();
  const int height = progressOnly ? form_.MainProgressbar.Height : h();
  if (newBuffer || (damage() & ~FL_DAMAGE_EXPOSE)) {
    fl_begin_offscreen(buffer_);
    fl_push_clip(x, y, width, height);
    DrawScene();
    fl_pop_clip();
    fl_end_offscreen();
  }
  fl_push_no_clip();
  fl_copy_offscreen(x, y, width, height, buffer_, x, y);
  fl_pop_clip();
}

void TFltkMainWindow::DrawScene() {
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
      return Fl_Window::handle(event);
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

  // A click's section runs in here; its error reaches the error display.
  // What the event changed (often nothing, for a move) is drawn again.
  bool running = form_.HandleEvent([&] { RouteFltkMouseEvent(router_, event); });
  if (running)
    ModelChanged();
  else
    CloseAllWindows();
  return 1;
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
