/*
 * Turns Win32 mouse messages into calls on the shared button router, converting client coordinates
 * to script pixels first. After routing, SyncMouseCapture makes the window's capture follow
 * whichever button now holds it. TrackMouseLeave's request lasts for one WM_MOUSELEAVE only, so it
 * has to be made again afterwards.
 */
#include "desktop/win32/Win32MouseRouting.h"

#include <windowsx.h>

#include "ui/ButtonRouter.h"

namespace win32ui {

bool IsMouseMessage(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

TGraphicButton* RouteMouseMessage(TButtonRouter& router, UINT message, WPARAM wParam, LPARAM lParam,
                                  const TDisplayScale& scale) {
  // Signed: with the capture held the pointer may be left of or above the window.
  const int x = scale.ToScript(GET_X_LPARAM(lParam));
  const int y = scale.ToScript(GET_Y_LPARAM(lParam));
  switch (message) {
    // A right or middle button held during a move counts as nothing held.
    case WM_MOUSEMOVE: return router.Move((wParam & MK_LBUTTON) != 0, x, y);
    case WM_LBUTTONDOWN: return router.Press(TMouseButton::Left, x, y, false);
    case WM_LBUTTONDBLCLK: return router.Press(TMouseButton::Left, x, y, true);
    case WM_RBUTTONDOWN: return router.Press(TMouseButton::Right, x, y, false);
    case WM_RBUTTONDBLCLK: return router.Press(TMouseButton::Right, x, y, true);
    case WM_MBUTTONDOWN: return router.Press(TMouseButton::Middle, x, y, false);
    case WM_MBUTTONDBLCLK: return router.Press(TMouseButton::Middle, x, y, true);
    case WM_LBUTTONUP: return router.Release(TMouseButton::Left, x, y);
    case WM_RBUTTONUP: return router.Release(TMouseButton::Right, x, y);
    case WM_MBUTTONUP: return router.Release(TMouseButton::Middle, x, y);
    case WM_MOUSELEAVE: {
      // GetKeyState sets the top bit for a held key, so the OR of the three is negative when any
      // mouse button is down.
      const bool held = (::GetKeyState(VK_LBUTTON) | ::GetKeyState(VK_RBUTTON) | ::GetKeyState(VK_MBUTTON)) < 0;
      return held ? nullptr : router.Leave();
    }
    default: return nullptr;
  }
}

void SyncMouseCapture(HWND window, const TButtonRouter& router) {
  const bool captured = router.Captured() != nullptr;
  // Checked against GetCapture first, so capture is not taken twice and is released only while
  // this window holds it.
  if (captured && ::GetCapture() != window)
    ::SetCapture(window);
  else if (!captured && ::GetCapture() == window)
    ::ReleaseCapture();
}

void TrackMouseLeave(HWND window) {
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
  ::TrackMouseEvent(&track);
}

}  // namespace win32ui
