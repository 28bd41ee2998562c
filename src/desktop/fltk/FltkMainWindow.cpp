#include "desktop/fltk/FltkMainWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "base/CodePage.h"
#include "desktop/fltk/FltkButtonRouter.h"
#include "desktop/fltk/FltkDisplayScale.h"
#include "desktop/fltk/FltkLabel.h"
#include "desktop/fltk/ScreenColors.h"
#include "ui/MainForm.h"

namespace {

// Marks the window busy while one event's section runs; cleared however it ends.
struct TEventGuard {
  explicit TEventGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TEventGuard() { flag_ = false; }
  TEventGuard(const TEventGuard&) = delete;
  TEventGuard& operator=(const TEventGuard&) = delete;
  bool& flag_;
};

// A window needs at least one pixel each way.
int AtLeastOne(int size) { return std::max(size, 1); }

// The key as the focus model knows it.
TFocusKey FocusKeyOf(int key, bool shift) {
  switch (key) {
    case FL_Tab: return shift ? TFocusKey::ShiftTab : TFocusKey::Tab;
    case 0xfe20: return TFocusKey::ShiftTab;  // ISO_Left_Tab: Shift+Tab on many keyboards
    case FL_Enter:
    case FL_KP_Enter: return TFocusKey::Enter;
    case ' ': return TFocusKey::Space;
    default: return TFocusKey::Other;
  }
}

// A dotted line of alternating black and white pixels, seen on any picture.
void DottedRect(int x, int y, int w, int h) {
  if (w < 1 || h < 1) return;
  auto dot = [](int px, int py) {
    fl_color(((px + py) & 1) ? FL_WHITE : FL_BLACK);
    fl_point(px, py);
  };
  for (int i = 0; i < w; ++i) {
    dot(x + i, y);
    dot(x + i, y + h - 1);
  }
  for (int i = 0; i < h; ++i) {
    dot(x, y + i);
    dot(x + w - 1, y + i);
  }
}

}  // namespace

TFltkMainWindow::TFltkMainWindow(TMainForm& form)
    : Fl_Window(1, 1),
      form_(form),
      scale_(FltkDesktopScale()),
      router_(form.Buttons),
      focus_(form.Buttons) {
  size(AtLeastOne(scale_.ToDevice(form.Width)), AtLeastOne(scale_.ToDevice(form.Height)));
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
  const int left = std::max(screenX, screenX + (screenW - w()) / 2);
  const int top = std::max(screenY, screenY + (screenH - h()) / 2);
  // The model's screen position is in script pixels too, so that an ask
  // dialog placed from it lands where the script meant at any scale.
  form_.Left = scale_.ToScript(left);
  form_.Top = scale_.ToScript(top);
  position(left, top);
  show();
}

void TFltkMainWindow::ModelChanged() {
  std::string title = codepage::Cp1250ToUtf8(form_.Caption);
  if (title != title_) {
    title_ = title;
    copy_label(title_.c_str());
  }
  // The window keeps its top-left corner when the background changes size.
  const int width = AtLeastOne(scale_.ToDevice(form_.Width)), height = AtLeastOne(scale_.ToDevice(form_.Height));
  if (w() != width || h() != height) size(width, height);
  if (form_.MainPath.AutoSize) {
    // Measured with the font at the scaled size, kept in script pixels.
    TLabelSize size = MeasureLabelText(form_.MainPath, scale_.DotsPerInch());
    form_.MainPath.Width = scale_.SizeToScript(size.Width);
    form_.MainPath.Height = scale_.SizeToScript(size.Height);
  }
  Invalidate();
}

TFltkMainWindow::TScene TFltkMainWindow::SceneOfModel() const {
  TScene scene{w(), h(), form_.Color, form_.Background.get(), form_.MainInfo, form_.MainPath,
               form_.MainProgressbar.Picture.get(), form_.MainProgressbar.Left, form_.MainProgressbar.Top,
               form_.MainProgressbar.Height, {}, nullptr, false};
  for (const auto& button : form_.Buttons) scene.buttons.emplace_back(button->Shown.get(), button->Left, button->Top);
  scene.focused = focus_.Focused();
  scene.focusVisible = focus_.FocusVisible();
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
      const TDeviceRect stretch = ProgressStretch(from, to);
      damage(kProgressDamage, stretch.Left, stretch.Top, stretch.Width, stretch.Height);
    }
  } else {
    redraw();
  }
  scene_ = std::move(scene);
  barWidth_ = barWidth;
}

TDeviceRect TFltkMainWindow::ProgressStretch(int from, int to) const {
  const TImageModel& bar = form_.MainProgressbar;
  return RectOnDevice(scale_, bar.Left + from, bar.Top, to - from, bar.Height);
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
  const TDeviceRect stretch = ProgressStretch(progressFrom_, progressTo_);
  const int x = progressOnly ? stretch.Left : 0;
  const int y = progressOnly ? stretch.Top : 0;
  const int width = progressOnly ? stretch.Width : w();
  const int height = progressOnly ? stretch.Height : h();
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
  pictures_.Draw(scaled_.For(form_.Background, scale_), 0, 0);

  const int dpi = scale_.DotsPerInch();
  DrawLabel(LabelOnDevice(form_.MainInfo, scale_), dpi);
  const TImageModel& bar = form_.MainProgressbar;
  const TDeviceRect barArea = RectOnDevice(scale_, bar.Left, bar.Top, bar.Width, bar.Height);
  pictures_.Draw(scaled_.For(bar.Picture, scale_), barArea.Left, barArea.Top, barArea.Width, barArea.Height);
  DrawLabel(LabelOnDevice(form_.MainPath, scale_), dpi);
  for (const auto& button : form_.Buttons)
    pictures_.Draw(scaled_.For(button->Shown, scale_), scale_.ToDevice(button->Left), scale_.ToDevice(button->Top));
  const TGraphicButton* focused = focus_.Focused();
  if (focused && focus_.FocusVisible()) {
    const TDeviceRect mark = FocusMarkOnDevice(*focused, scale_);
    DottedRect(mark.Left, mark.Top, mark.Width, mark.Height);
  }

  scaled_.DropUnused();
  pictures_.DropUnused();
}

int TFltkMainWindow::HandleKey(int event) {
  const TFocusKey key = FocusKeyOf(Fl::event_key(), Fl::event_state(FL_SHIFT) != 0);
  if (event == FL_KEYUP) {
    focus_.KeyUp(key);
    return key == TFocusKey::Other ? 0 : 1;
  }
  if (key == TFocusKey::Other || Fl::event_state(FL_CTRL | FL_ALT | FL_META)) return 0;
  if (handlingEvent_) return 1;
  TEventGuard done(handlingEvent_);
  // The pressed picture is drawn before the section runs, as after a mouse press.
  bool running = form_.HandleEvent([&] { focus_.KeyDown(key, [this] { RepaintNow(); }); });
  if (running)
    ModelChanged();
  else
    CloseAllWindows();
  return 1;
}

int TFltkMainWindow::handle(int event) {
  switch (event) {
    case FL_FOCUS:
      return 1;  // the window takes the keyboard: it has no widgets to give it to
    case FL_UNFOCUS:
      focus_.ForgetHeldKeys();
      return 1;
    case FL_KEYBOARD:
    case FL_KEYUP:
      return HandleKey(event);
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
  TEventGuard done(handlingEvent_);

  // A click's section runs in here; its error reaches the error display.
  // What the event changed (often nothing, for a move) is drawn again.
  bool running = form_.HandleEvent([&] {
    RouteFltkMouseEvent(router_, event, scale_);
    focus_.ShowFocus();
  });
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
