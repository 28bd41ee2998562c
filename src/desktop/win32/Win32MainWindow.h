#pragma once
// The main window on Win32: a borderless popup that draws the form's model
// (background, labels, progress picture, image buttons, in the order they
// were created) and hands mouse messages to the image buttons. The model
// keeps all state; the window only shows it.

#include <windows.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "desktop/win32/GdiObjects.h"
#include "desktop/win32/Win32Pictures.h"
#include "ui/ButtonRouter.h"
#include "ui/Controls.h"

class TMainForm;

namespace win32ui {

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
    bool operator==(const TScene&) const = default;
  };
  TScene SceneOfModel() const;
  void Invalidate();
  void MarkDirty(const RECT& area);
  void Paint();
  void DrawScene(HDC dc);
  void HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  TMainForm& form_;
  TButtonRouter router_;
  TPictureCache pictures_;
  HWND window_ = nullptr;
  int dotsPerInch_ = 96;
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
