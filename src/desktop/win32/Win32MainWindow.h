#pragma once
// The main window on Win32: a borderless popup that draws the form's model
// (background, labels, progress picture, image buttons, in the order they
// were created) and hands mouse and key messages to the image buttons. The
// model keeps all state, in the script's pixels; the window shows it at the
// scale of the monitor it is on, and again when it moves to another.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "desktop/win32/GdiObjects.h"
#include "desktop/win32/Win32Pictures.h"
#include "ui/ButtonRouter.h"
#include "ui/Controls.h"
#include "ui/DisplayScale.h"
#include "ui/KeyboardFocus.h"

class TMainForm;

namespace win32ui {

class TWindowAccessibility;

// Double-buffered: the window's picture is kept in a bitmap of its own and
// copied to the screen where it changed or was uncovered. When only the
// progress width changed, just that stretch is drawn and copied.
class TMainWindow {
 public:
  explicit TMainWindow(TMainForm& form);
  ~TMainWindow();
  TMainWindow(const TMainWindow&) = delete;
  TMainWindow& operator=(const TMainWindow&) = delete;

  HWND Handle() const { return window_; }
  // Centres the window on the screen, notes the position in the model and shows it.
  void ShowCentred();
  // The model changed: take its title and size and mark what changed.
  void ModelChanged();
  // The same, drawn before returning, for a command that keeps the thread busy.
  void RepaintNow();

 private:
  // Everything the window shows, apart from the progress picture's width.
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
    TDisplayScale scale;
    bool operator==(const TScene&) const = default;
  };
  TScene SceneOfModel() const;
  void Invalidate();
  void MarkDirty(const RECT& area);
  void Paint();
  void DrawScene(HDC dc);
  void HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);
  void HandleKey(UINT message, WPARAM wParam);
  // Runs one event's handling; a script that asked to quit ends the window.
  template <typename Handler>
  void RunEvent(Handler&& handler);
  // The window's outer size for the model at the current scale.
  SIZE DeviceSize() const;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  TMainForm& form_;
  TButtonRouter router_;
  TKeyboardFocus focus_;
  std::unique_ptr<TWindowAccessibility> accessibility_;
  TPictureCache pictures_;
  TScaledPictures scaled_;
  HWND window_ = nullptr;
  TDisplayScale scale_;
  std::wstring title_;
  bool handlingEvent_ = false;
  bool trackingLeave_ = false;
  std::optional<TScene> scene_;  // as last marked for drawing
  int barWidth_ = 0;
  // The window's picture and the part of it not yet drawn again.
  TBitmapHandle buffer_;
  int bufferWidth_ = 0, bufferHeight_ = 0;
  RECT dirty_{0, 0, 0, 0};
};

}  // namespace win32ui
