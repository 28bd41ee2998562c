// Edit boxes and push buttons are the system's controls, above the
// background and the image buttons, which the dialog draws itself. Tab moves
// between the controls; the first box starts with the focus and its text
// selected; Tab goes through the boxes, then OK and Cancel, image buttons
// too; Enter is OK (or the button that has the focus), Escape is Cancel,
// and the close box cancels too. Everything is drawn at the scale of
// the main window's monitor.

#include "desktop/win32/Win32AskDialog.h"

#include <algorithm>
#include <vector>

#include "desktop/win32/GdiObjects.h"
#include "desktop/win32/Win32Look.h"
#include "desktop/win32/Win32MouseRouting.h"
#include "desktop/win32/Win32Scale.h"
#include "desktop/win32/WindowClass.h"
#include "desktop/win32/Win32Pictures.h"
#include "desktop/win32/ScreenText.h"
#include "ui/AskForm.h"
#include "ui/ButtonRouter.h"
#include "ui/KeyboardFocus.h"

namespace win32ui {

namespace {

constexpr int kTitleBarHeight = 19;
constexpr int kDialogFrame = 3;
constexpr wchar_t kClassName[] = L"AddonSetupAskDialog";
// Push buttons get command numbers from here on, clear of IDOK and IDCANCEL,
// which the dialog keys send.
constexpr int kFirstPushButtonId = 1000;
constexpr int kFirstImageStopId = 2000;
constexpr wchar_t kStopClassName[] = L"AddonSetupImageButtonStop";

// An image button's place in the Tab order. Enter on it reaches the dialog
// as the button's command (it answers like a push button); Space sends the
// same when it comes up, as a push button's does.
LRESULT CALLBACK ImageStopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ::InvalidateRect(::GetParent(window), nullptr, FALSE);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE)
        ::PostMessageW(::GetParent(window), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(window), BN_CLICKED),
                       reinterpret_cast<LPARAM>(window));
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

DWORD StyleOf(const TMyAskForm& dialog) {
  return dialog.HasBorder ? WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN : WS_POPUP | WS_CLIPCHILDREN;
}
DWORD ExStyleOf(const TMyAskForm& dialog) { return dialog.HasBorder ? WS_EX_DLGMODALFRAME : 0; }

class TAskWindow {
 public:
  TAskWindow(TMyAskForm& dialog, HWND owner) : dialog_(dialog), owner_(owner), router_(dialog.ImageButtons) {}
  ~TAskWindow() {
    if (window_) ::DestroyWindow(window_);
  }
  TAskWindow(const TAskWindow&) = delete;
  TAskWindow& operator=(const TAskWindow&) = delete;

  int Run() {
    if (!Create()) return 0;
    const bool ownerWasEnabled = owner_ && !::EnableWindow(owner_, FALSE);
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    if (!edits_.empty()) {
      ::SetFocus(edits_.front());
      ::SendMessageW(edits_.front(), EM_SETSEL, 0, -1);
    }
    MSG message;
    bool quit = false;
    while (!closed_) {
      const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
      if (got <= 0) {
        quit = got == 0;
        break;
      }
      if (!::IsDialogMessageW(window_, &message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
      }
    }
    for (size_t i = 0; i < edits_.size(); ++i) dialog_.Boxes[i].Edit.Text = Narrow(WindowText(edits_[i]));
    // The owner is enabled before this window goes, so it gets the focus back.
    if (ownerWasEnabled) ::EnableWindow(owner_, TRUE);
    ::DestroyWindow(window_);
    window_ = nullptr;
    if (quit) ::PostQuitMessage(static_cast<int>(message.wParam));
    return dialog_.ModalResult;
  }

 private:
  bool Create() {
    RegisterWindowClassOnce(kClassName, WindowProc, false);
    scale_ = WindowScale(owner_);
    const RECT area = AskDialogClientArea(dialog_);
    const TDeviceRect r = RectOnDevice(scale_, area.left, area.top, area.right - area.left, area.bottom - area.top);
    const RECT client{r.Left, r.Top, r.Left + r.Width, r.Top + r.Height};
    RECT outer = client;
    ::AdjustWindowRectEx(&outer, StyleOf(dialog_), FALSE, ExStyleOf(dialog_));
    window_ = ::CreateWindowExW(ExStyleOf(dialog_), kClassName, Widen(dialog_.Caption).c_str(), StyleOf(dialog_),
                                outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, owner_,
                                nullptr, ::GetModuleHandleW(nullptr), this);
    if (!window_) return false;
    face_.Reset(::CreateSolidBrush(ColorRefOf(dialog_.Color)));
    font_ = CreateScriptFont(dialog_.Font, scale_.DotsPerInch());
    // Windowed controls in creation order, which is also the Tab order.
    for (const TAskBox& box : dialog_.Boxes) {
      const TEditModel& e = box.Edit;
      const TDeviceRect d = RectOnDevice(scale_, e.Left, e.Top, e.Width, e.Height);
      HWND edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", Widen(e.Text).c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, d.Left, d.Top, d.Width,
                                    d.Height, window_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
      ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
      edits_.push_back(edit);
    }
    // Then OK, then Cancel: image buttons take their turn through a window
    // of no size that only holds the focus (the dialog draws the picture and
    // the focus mark), push buttons are the system's.
    RegisterWindowClassOnce(kStopClassName, ImageStopProc, false);
    for (int result : {1, 2}) {
      for (size_t i = 0; i < dialog_.ImageButtons.size(); ++i) {
        if (dialog_.ImageButtons[i]->ResultCode != result) continue;
        HWND stop = ::CreateWindowExW(0, kStopClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, window_,
                                      reinterpret_cast<HMENU>(kFirstImageStopId + i), ::GetModuleHandleW(nullptr),
                                      nullptr);
        stops_.push_back({stop, dialog_.ImageButtons[i].get()});
      }
      for (size_t i = 0; i < dialog_.PushButtons.size(); ++i) {
        const TPushButtonModel& b = dialog_.PushButtons[i];
        if (b.ModalResult != result) continue;
        const TDeviceRect d = RectOnDevice(scale_, b.Left, b.Top, b.Width, b.Height);
        // "&" marks the access key, as the system draws it.
        HWND button = ::CreateWindowExW(0, L"BUTTON", Widen(b.Caption).c_str(),
                                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, d.Left, d.Top, d.Width,
                                        d.Height, window_, reinterpret_cast<HMENU>(kFirstPushButtonId + i),
                                        ::GetModuleHandleW(nullptr), nullptr);
        ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
      }
    }
    return true;
  }

  static std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  void Answer(int result) {
    for (const auto& image : dialog_.ImageButtons)
      if (image->ResultCode == result) {
        image->ButtonClick();
        break;
      }
    Close(result);
  }

  void Close(int modalResult) {
    dialog_.ModalResult = modalResult;
    closed_ = true;
  }

  void Paint() {
    PAINTSTRUCT paint;
    HDC screen = ::BeginPaint(window_, &paint);
    if (!screen) return;
    RECT client{};
    ::GetClientRect(window_, &client);
    // Drawn off screen first, so a button's change does not flicker.
    TMemoryDc memory(screen);
    TBitmapHandle picture(::CreateCompatibleBitmap(screen, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)));
    TSelection selected(memory.get(), picture.get());
    ::FillRect(memory.get(), &client, face_.get());
    pictures_.Draw(memory.get(), scaled_.For(dialog_.Background, scale_), 0, 0);
    for (const auto& button : dialog_.ImageButtons)
      pictures_.Draw(memory.get(), scaled_.For(button->Shown, scale_), scale_.ToDevice(button->Left),
                     scale_.ToDevice(button->Top));
    for (const auto& stop : stops_) {
      if (::GetFocus() != stop.window) continue;
      const TDeviceRect mark = FocusMarkOnDevice(*stop.button, scale_);
      const RECT rect{mark.Left, mark.Top, mark.Left + mark.Width, mark.Top + mark.Height};
      ::SetTextColor(memory.get(), RGB(0, 0, 0));
      ::SetBkColor(memory.get(), RGB(255, 255, 255));
      ::DrawFocusRect(memory.get(), &rect);
    }
    scaled_.DropUnused();
    const RECT& area = paint.rcPaint;
    ::BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, memory.get(), area.left,
             area.top, SRCCOPY);
    ::EndPaint(window_, &paint);
  }

  void HandleMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE && !trackingLeave_) {
      TrackMouseLeave(window_);
      trackingLeave_ = true;
    }
    if (message == WM_MOUSELEAVE) trackingLeave_ = false;
    // The window gets the pointer only where no edit box or push button lies,
    // or while an image button holds the capture.
    TGraphicButton* touched = RouteMouseMessage(router_, message, wParam, lParam, scale_);
    SyncMouseCapture(window_, router_);
    if (touched) ::InvalidateRect(window_, nullptr, FALSE);
    if (dialog_.ModalResult != 0) closed_ = true;
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TAskWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    if (IsMouseMessage(message)) {
      self->HandleMouse(message, wParam, lParam);
      return 0;
    }
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        self->Paint();
        return 0;
      case WM_CTLCOLOREDIT:
        break;  // edit boxes keep the system's window colours
      case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK || id == IDCANCEL) {
          // Enter or Escape: an image OK or Cancel button is clicked, as the
          // mouse would; the dialog closes with its answer in any case.
          self->Answer(id == IDOK ? 1 : 2);
        } else if (id >= kFirstImageStopId && HIWORD(wParam) == BN_CLICKED) {
          // Enter or Space on an image button: its own click.
          const size_t index = static_cast<size_t>(id - kFirstImageStopId);
          if (index < self->dialog_.ImageButtons.size()) {
            self->dialog_.ImageButtons[index]->ButtonClick();
            if (self->dialog_.ModalResult != 0) self->closed_ = true;
          }
        } else if (id >= kFirstPushButtonId && HIWORD(wParam) == BN_CLICKED) {
          const size_t index = static_cast<size_t>(id - kFirstPushButtonId);
          if (index < self->dialog_.PushButtons.size()) self->Close(self->dialog_.PushButtons[index].ModalResult);
        }
        return 0;
      }
      case WM_CLOSE:
        self->Close(0);
        return 0;
      case WM_NCDESTROY:
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
      default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  TMyAskForm& dialog_;
  HWND owner_;
  HWND window_ = nullptr;
  TButtonRouter router_;
  TDisplayScale scale_;
  TPictureCache pictures_;
  TScaledPictures scaled_;
  TBrushHandle face_;
  TFontHandle font_;
  std::vector<HWND> edits_;  // children of the window, which destroys them
  struct TStop {
    HWND window;
    TGraphicButton* button;
  };
  std::vector<TStop> stops_;  // the same
  bool closed_ = false;
  bool trackingLeave_ = false;
};

}  // namespace

RECT AskDialogClientArea(const TMyAskForm& dialog) {
  const int frame = dialog.HasBorder ? kDialogFrame : 0;
  const int titleBar = dialog.HasBorder ? kTitleBarHeight : 0;
  const int left = dialog.Left + frame;
  const int top = dialog.Top + frame + titleBar;
  const int width = std::max(1, dialog.Width - 2 * frame);
  const int height = std::max(1, dialog.Height - 2 * frame - titleBar);
  return RECT{left, top, left + width, top + height};
}

int RunAskDialog(TMyAskForm& dialog, HWND owner) {
  dialog.ModalResult = 0;
  TAskWindow window(dialog, owner);
  return window.Run();
}

}  // namespace win32ui
