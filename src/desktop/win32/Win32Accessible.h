#pragma once
// The main window told to screen readers through the system's accessibility
// interface (MSAA): the window's client area is an accessible object of its
// own whose children are the drawn labels (text, named by their current
// content) and image buttons (push buttons named after their sections, whose
// default action clicks them). The window's title, place and frame come from
// the system's standard objects.

#include <windows.h>

class TMainForm;
class TDisplayScale;
class TKeyboardFocus;

namespace win32ui {

// Message the window gets when a screen reader asks to click button
// number wParam (its index in the form's buttons): the click runs from the
// window's own message loop, never inside the reader's call.
constexpr UINT kAccessibleClickMessage = WM_APP + 23;

class TWindowAccessibility {
 public:
  TWindowAccessibility(HWND window, TMainForm& form, const TDisplayScale& scale, const TKeyboardFocus& focus);
  // Clients still holding the object get errors from then on.
  ~TWindowAccessibility();
  TWindowAccessibility(const TWindowAccessibility&) = delete;
  TWindowAccessibility& operator=(const TWindowAccessibility&) = delete;

  // The answer to WM_GETOBJECT; 0 for objects the system describes.
  LRESULT Answer(WPARAM wParam, LPARAM lParam);

 private:
  class TObject;
  TObject* object_ = nullptr;
};

}  // namespace win32ui
