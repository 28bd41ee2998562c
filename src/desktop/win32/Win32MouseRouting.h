#pragma once
// A window's mouse messages handed to its image buttons through the shared
// router, and the mouse capture kept in step with the button that holds it.

#include <windows.h>

#include "ui/DisplayScale.h"

class TButtonRouter;
class TGraphicButton;

namespace win32ui {

// True for the messages RouteMouseMessage takes.
bool IsMouseMessage(UINT message);

// Routes one mouse message (client coordinates in lParam, held buttons in
// wParam, taken back to the script's pixels at the window's scale). A double-click message is the second press of a pair: it presses
// but does not click. WM_MOUSELEAVE reaches the router only when no mouse
// button is held. Returns the button that got the event, or nullptr.
TGraphicButton* RouteMouseMessage(TButtonRouter& router, UINT message, WPARAM wParam, LPARAM lParam,
                                  const TDisplayScale& scale = TDisplayScale());

// Takes the mouse capture for the window while a button holds it, and lets
// it go when none does.
void SyncMouseCapture(HWND window, const TButtonRouter& router);

// Asks for WM_MOUSELEAVE once the pointer leaves the window.
void TrackMouseLeave(HWND window);

}  // namespace win32ui
