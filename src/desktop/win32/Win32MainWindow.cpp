#include "desktop/win32/Win32MainWindow.h"

#include <algorithm>

#include "desktop/win32/Win32Label.h"
#include "desktop/win32/Win32Look.h"
#include "desktop/win32/Win32Accessible.h"
#include "desktop/win32/Win32Keys.h"
#include "desktop/win32/Win32MouseRouting.h"
#include "desktop/win32/Win32Scale.h"
#include "desktop/win32/WindowClass.h"
#include "desktop/win32/ScreenText.h"
#include "ui/MainForm.h"

namespace win32ui {

namespace {

constexpr wchar_t kClassName[] = L"AddonSetupMainWindow";

// A window needs at least one pixel each way.
int AtLeastOne(int size) { return std::max(size, 1); }

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

TMainWindow::TMainWindow(TMainForm& form) : form_(form), router_(form.Buttons), focus_(form.Buttons) {
  RegisterWindowClassOnce(kClassName, WindowProc, true);
  scale_ = WindowScale(nullptr);
  // WS_POPUP: no caption and no frame, so the window is the picture's size.
  // WS_EX_APPWINDOW keeps it on the task bar all the same.
  window_ = ::CreateWindowExW(WS_EX_APPWINDOW, kClassName, L"", WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                              form.Left, form.Top, AtLeastOne(form.Width), AtLeastOne(form.Height), nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), this);
  if (window_) {
    // The monitor the window was made on may have a scale of its own.
    scale_ = WindowScale(window_);
    accessibility_ = std::make_unique<TWindowAccessibility>(window_, form_, scale_, focus_);
    ModelChanged();
  }
}

TMainWindow::~TMainWindow() {
  accessibility_.reset();
  if (window_) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
}

void TMainWindow::ShowCentred() {
  if (!window_) return;
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  const SIZE size = DeviceSize();
  // A window larger than the screen keeps its top-left corner on it.
  const int left = std::max(0, (screenWidth - static_cast<int>(size.cx)) / 2);
  const int top = std::max(0, (screenHeight - static_cast<int>(size.cy)) / 2);
  // The model's screen position is in script pixels too, so that an ask
  // dialog placed from it lands where the script meant at any scale.
  form_.Left = scale_.ToScript(left);
  form_.Top = scale_.ToScript(top);
  ::SetWindowPos(window_, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(window_, SW_SHOW);
  ::SetForegroundWindow(window_);
  ::UpdateWindow(window_);
}

void TMainWindow::ModelChanged() {
  if (!window_) return;
  std::wstring title = Widen(form_.Caption);
  if (title != title_) {
    title_ = title;
    ::SetWindowTextW(window_, title_.c_str());
  }
  // The window keeps its top-left corner when the background changes size.
  RECT client{};
  ::GetClientRect(window_, &client);
  const SIZE size = DeviceSize();
  if (client.right != size.cx || client.bottom != size.cy)
    ::SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (form_.MainPath.AutoSize) {
    // Measured with the font at the scaled size, kept in script pixels.
    TWindowDc dc(window_);
    TLabelExtent extent = MeasureLabelText(dc.get(), LabelOnDevice(form_.MainPath, scale_), scale_.DotsPerInch());
    form_.MainPath.Width = scale_.SizeToScript(extent.Width);
    form_.MainPath.Height = scale_.SizeToScript(extent.Height);
  }
  Invalidate();
}

void TMainWindow::RepaintNow() {
  ModelChanged();
  if (window_) ::UpdateWindow(window_);
}

SIZE TMainWindow::DeviceSize() const {
  return SIZE{AtLeastOne(scale_.ToDevice(form_.Width)), AtLeastOne(scale_.ToDevice(form_.Height))};
}

TMainWindow::TScene TMainWindow::SceneOfModel() const {
  const SIZE size = DeviceSize();
  TScene scene{static_cast<int>(size.cx), static_cast<int>(size.cy), form_.Color, form_.Background.get(),
               form_.MainInfo, form_.MainPath, form_.MainProgressbar.Picture.get(), form_.MainProgressbar.Left,
               form_.MainProgressbar.Top, form_.MainProgressbar.Height, {}, focus_.Focused(),
               focus_.FocusVisible(), scale_};
  for (const auto& button : form_.Buttons) scene.buttons.emplace_back(button->Shown.get(), button->Left, button->Top);
  return scene;
}

void TMainWindow::MarkDirty(const RECT& area) {
  if (IsEmpty(area)) return;
  if (IsEmpty(dirty_))
    dirty_ = area;
  else
    ::UnionRect(&dirty_, &dirty_, &area);
  ::InvalidateRect(window_, &area, FALSE);
}

void TMainWindow::Invalidate() {
  TScene scene = SceneOfModel();
  const int barWidth = form_.MainProgressbar.Width;
  if (scene_ && *scene_ == scene) {
    if (barWidth == barWidth_) return;  // nothing to draw again
    // Progress alone: the stretch between the old and the new width.
    const int from = std::max(0, std::min(barWidth, barWidth_));
    const int to = std::max(0, std::max(barWidth, barWidth_));
    const auto& bar = form_.MainProgressbar;
    const TDeviceRect stretch = RectOnDevice(scale_, bar.Left + from, bar.Top, to - from, bar.Height);
    if (to > from)
      MarkDirty(RECT{stretch.Left, stretch.Top, stretch.Left + stretch.Width, stretch.Top + stretch.Height});
  } else {
    MarkDirty(RECT{0, 0, scene.width, scene.height});
  }
  scene_ = std::move(scene);
  barWidth_ = barWidth;
}

void TMainWindow::Paint() {
  PAINTSTRUCT paint;
  HDC screen = ::BeginPaint(window_, &paint);
  if (!screen) return;
  RECT client{};
  ::GetClientRect(window_, &client);
  if (!buffer_ || bufferWidth_ != client.right || bufferHeight_ != client.bottom) {
    buffer_.Reset(::CreateCompatibleBitmap(screen, AtLeastOne(client.right), AtLeastOne(client.bottom)));
    bufferWidth_ = client.right;
    bufferHeight_ = client.bottom;
    dirty_ = client;
  }
  TMemoryDc memory(screen);
  TSelection selected(memory.get(), buffer_.get());
  if (!IsEmpty(dirty_)) {
    TSavedDc saved(memory.get());
    ::IntersectClipRect(memory.get(), dirty_.left, dirty_.top, dirty_.right, dirty_.bottom);
    DrawScene(memory.get());
    dirty_ = RECT{0, 0, 0, 0};
  }
  // Whatever was uncovered is copied from the picture, not drawn again.
  const RECT& area = paint.rcPaint;
  ::BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, memory.get(), area.left,
           area.top, SRCCOPY);
  ::EndPaint(window_, &paint);
}

void TMainWindow::DrawScene(HDC dc) {
  TBrushHandle face(::CreateSolidBrush(ColorRefOf(form_.Color)));
  RECT all{0, 0, bufferWidth_, bufferHeight_};
  ::FillRect(dc, &all, face.get());
  pictures_.Draw(dc, scaled_.For(form_.Background, scale_), 0, 0);
  const int dpi = scale_.DotsPerInch();
  DrawLabel(dc, LabelOnDevice(form_.MainInfo, scale_), dpi);
  const TImageModel& bar = form_.MainProgressbar;
  const TDeviceRect barArea = RectOnDevice(scale_, bar.Left, bar.Top, bar.Width, bar.Height);
  pictures_.Draw(dc, scaled_.For(bar.Picture, scale_), barArea.Left, barArea.Top, barArea.Width, barArea.Height);
  DrawLabel(dc, LabelOnDevice(form_.MainPath, scale_), dpi);
  for (const auto& button : form_.Buttons)
    pictures_.Draw(dc, scaled_.For(button->Shown, scale_), scale_.ToDevice(button->Left), scale_.ToDevice(button->Top));
  const TGraphicButton* focused = focus_.Focused();
  if (focused && focus_.FocusVisible()) {
    const TDeviceRect mark = FocusMarkOnDevice(*focused, scale_);
    const RECT rect{mark.Left, mark.Top, mark.Left + mark.Width, mark.Top + mark.Height};
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::DrawFocusRect(dc, &rect);
  }
  scaled_.DropUnused();
  pictures_.DropUnused();
}

void TMainWindow::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE && !trackingLeave_) {
    TrackMouseLeave(window_);
    trackingLeave_ = true;
  }
  if (message == WM_MOUSELEAVE) trackingLeave_ = false;
  RunEvent([&] {
    RouteMouseMessage(router_, message, wParam, lParam, scale_);
    focus_.ShowFocus();
  });
}

void TMainWindow::HandleKey(UINT message, WPARAM wParam) {
  const TFocusKey key = FocusKeyOf(wParam, ::GetKeyState(VK_SHIFT) < 0);
  if (message == WM_KEYUP) {
    focus_.KeyUp(key);
    return;
  }
  if (key == TFocusKey::Other || ::GetKeyState(VK_CONTROL) < 0) return;
  // The pressed picture is drawn before the section runs, as after a mouse press.
  RunEvent([&] { focus_.KeyDown(key, [this] { RepaintNow(); }); });
}

template <typename Handler>
void TMainWindow::RunEvent(Handler&& handler) {
  // While a section runs, the window takes no input: dialogs opened by the
  // section run their own message loops, and their traffic must not reach
  // the buttons.
  if (handlingEvent_) return;
  handlingEvent_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{handlingEvent_};

  // A click's section runs in here; its error reaches the error display.
  const bool running = form_.HandleEvent(handler);
  if (!window_) return;
  SyncMouseCapture(window_, router_);
  if (running)
    ModelChanged();
  else
    ::DestroyWindow(window_);
}

LRESULT CALLBACK TMainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TMainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCCREATE) self->window_ = window;
  return self->Handle(message, wParam, lParam);
}

LRESULT TMainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsMouseMessage(message)) {
    HandleMouse(message, wParam, lParam);
    return 0;
  }
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the picture covers everything
    case WM_PAINT:
      Paint();
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      // Escape is no key of the window's: the script decides when it ends.
      HandleKey(message, wParam);
      return 0;
    case WM_KILLFOCUS:
      focus_.ForgetHeldKeys();
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another scale: the system's suggested place,
      // the size the model has there, everything drawn again.
      scale_ = TDisplayScale(HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      const SIZE size = DeviceSize();
      ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, size.cx, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      ModelChanged();
      return 0;
    }
    case WM_CLOSE:
      // Alt+F4 and the task bar close the installer; Escape does not reach here.
      ::DestroyWindow(window_);
      return 0;
    case WM_GETOBJECT:
      if (accessibility_) {
        const LRESULT answer = accessibility_->Answer(wParam, lParam);
        if (answer != 0) return answer;
      }
      return ::DefWindowProcW(window_, message, wParam, lParam);
    case kAccessibleClickMessage:
      // A screen reader's click: the button's own click, as a key's.
      if (wParam < form_.Buttons.size()) {
        TGraphicButton& button = *form_.Buttons[wParam];
        RunEvent([&] {
          button.ButtonClick();
          focus_.ShowFocus();
        });
      }
      return 0;
    case WM_DESTROY:
      accessibility_.reset();
      ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window_, message, wParam, lParam);
  }
}

}  // namespace win32ui
