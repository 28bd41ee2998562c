#include "desktop/win32/Win32MainWindow.h"

#include <algorithm>

#include "desktop/win32/Win32Label.h"
#include "desktop/win32/Win32Look.h"
#include "desktop/win32/Win32MouseRouting.h"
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

TMainWindow::TMainWindow(TMainForm& form) : form_(form), router_(form.Buttons) {
  RegisterWindowClassOnce(kClassName, WindowProc, true);
  dotsPerInch_ = ScreenDotsPerInch();
  // WS_POPUP: no caption and no frame, so the window is the picture's size.
  // WS_EX_APPWINDOW keeps it on the task bar all the same.
  window_ = ::CreateWindowExW(WS_EX_APPWINDOW, kClassName, L"", WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                              form.Left, form.Top, AtLeastOne(form.Width), AtLeastOne(form.Height), nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), this);
  if (window_) ModelChanged();
}

TMainWindow::~TMainWindow() {
  if (window_) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
}

void TMainWindow::ShowCentred() {
  if (!window_) return;
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  const int width = AtLeastOne(form_.Width), height = AtLeastOne(form_.Height);
  // A window larger than the screen keeps its top-left corner on it.
  form_.Left = std::max(0, (screenWidth - width) / 2);
  form_.Top = std::max(0, (screenHeight - height) / 2);
  ::SetWindowPos(window_, nullptr, form_.Left, form_.Top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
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
  const int width = AtLeastOne(form_.Width), height = AtLeastOne(form_.Height);
  if (client.right != width || client.bottom != height)
    ::SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (form_.MainPath.AutoSize) {
    TWindowDc dc(window_);
    TLabelExtent extent = MeasureLabelText(dc.get(), form_.MainPath, dotsPerInch_);
    form_.MainPath.Width = extent.Width;
    form_.MainPath.Height = extent.Height;
  }
  Invalidate();
}

void TMainWindow::RepaintNow() {
  ModelChanged();
  if (window_) ::UpdateWindow(window_);
}

TMainWindow::TScene TMainWindow::SceneOfModel() const {
  TScene scene{AtLeastOne(form_.Width), AtLeastOne(form_.Height), form_.Color, form_.Background.get(),
               form_.MainInfo, form_.MainPath, form_.MainProgressbar.Picture.get(), form_.MainProgressbar.Left,
               form_.MainProgressbar.Top, form_.MainProgressbar.Height, {}};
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
    if (to > from) MarkDirty(RECT{bar.Left + from, bar.Top, bar.Left + to, bar.Top + bar.Height});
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
  pictures_.Draw(dc, form_.Background, 0, 0);
  DrawLabel(dc, form_.MainInfo, dotsPerInch_);
  const TImageModel& bar = form_.MainProgressbar;
  pictures_.Draw(dc, bar.Picture, bar.Left, bar.Top, bar.Width, bar.Height);
  DrawLabel(dc, form_.MainPath, dotsPerInch_);
  for (const auto& button : form_.Buttons) pictures_.Draw(dc, button->Shown, button->Left, button->Top);
  pictures_.DropUnused();
}

void TMainWindow::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE && !trackingLeave_) {
    TrackMouseLeave(window_);
    trackingLeave_ = true;
  }
  if (message == WM_MOUSELEAVE) trackingLeave_ = false;
  // While a section runs, the window takes no input: dialogs opened by the
  // section run their own message loops, and their pointer traffic must not
  // reach the buttons.
  if (handlingEvent_) return;
  handlingEvent_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{handlingEvent_};

  // A click's section runs in here; its error reaches the error display.
  const bool running = form_.HandleEvent([&] { RouteMouseMessage(router_, message, wParam, lParam); });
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
    case WM_CLOSE:
      // Alt+F4 and the task bar close the installer; Escape does not reach here.
      ::DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window_, message, wParam, lParam);
  }
}

}  // namespace win32ui
