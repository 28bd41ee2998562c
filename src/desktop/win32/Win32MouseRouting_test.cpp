/*
 * Drives the router with synthetic mouse messages against one image button and checks its state
 * image (1 normal, 2 hovered, 3 pressed), its capture and the form's result that a click sets; it
 * also checks how virtual keys map to focus keys.
 */
#include "desktop/win32/Win32MouseRouting.h"

#include <gtest/gtest.h>

#include "desktop/win32/Win32Keys.h"
#include "ui/ButtonRouter.h"

namespace {

// One 20 x 10 image button at (10, 10) whose click sets the form's result to 1.
class MouseRoutingTest : public ::testing::Test {
 protected:
  MouseRoutingTest() {
    buttons.push_back(std::make_unique<TGraphicButton>(&form));
    button = buttons.back().get();
    // Every state slot gets a 20 x 10 picture, so the button is the same size whichever state it
    // shows.
    for (auto& slot : button->StateImages) slot = std::make_shared<const TPicture>(20, 10);
    button->Left = 10;
    button->Top = 10;
    button->ResultCode = 1;
    button->ShowState(1);
  }
  TGraphicButton* Send(UINT message, int x, int y, WPARAM held = 0) {
    // MAKELPARAM packs x and y as 16-bit words; a negative value keeps its bits there and
    // GET_X_LPARAM reads it back signed, which the drag-off case relies on.
    return win32ui::RouteMouseMessage(router, message, held, MAKELPARAM(x, y));
  }

  TFormBase form;
  TButtonRouter::Buttons buttons;
  TButtonRouter router{buttons};
  TGraphicButton* button = nullptr;
};

TEST_F(MouseRoutingTest, MessagesDriveTheButtonLikeTheMouse) {
  EXPECT_EQ(Send(WM_MOUSEMOVE, 15, 15), button);
  EXPECT_EQ(button->CurrentState, 2);  // hovered
  Send(WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
  EXPECT_EQ(button->CurrentState, 3);  // pressed
  EXPECT_TRUE(button->Capture);
  // Dragged off (coordinates left of the window arrive as negative numbers).
  Send(WM_MOUSEMOVE, -5, -3, MK_LBUTTON);
  EXPECT_EQ(button->CurrentState, 2);
  Send(WM_MOUSEMOVE, 15, 15, MK_LBUTTON);
  EXPECT_EQ(button->CurrentState, 3);
  // Released over the button that holds the capture: a click, which sets ModalResult to the
  // ResultCode 1.
  Send(WM_LBUTTONUP, 15, 15);
  EXPECT_EQ(form.ModalResult, 1);
  EXPECT_FALSE(button->Capture);
}

TEST_F(MouseRoutingTest, ReleaseAfterDragOffDoesNotClick) {
  Send(WM_MOUSEMOVE, 15, 15);
  Send(WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
  Send(WM_MOUSEMOVE, 100, 100, MK_LBUTTON);
  EXPECT_EQ(Send(WM_LBUTTONUP, 100, 100), button);  // the capture still brings it to the button
  EXPECT_EQ(form.ModalResult, 0);
}

TEST_F(MouseRoutingTest, DoubleClickRunsOnceAndOtherButtonsNeverClick) {
  struct TCase {
    const char* what;
    UINT down, up;
    int clicks;
  };
  const TCase cases[] = {
      {"left press", WM_LBUTTONDOWN, WM_LBUTTONUP, 1},
      {"second press of a double click", WM_LBUTTONDBLCLK, WM_LBUTTONUP, 0},
      {"right button", WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
      {"right double click", WM_RBUTTONDBLCLK, WM_RBUTTONUP, 0},
      {"middle button", WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
  };
  // ModalResult is reset each round, so each case's click count starts from 0.
  for (const TCase& c : cases) {
    form.ModalResult = 0;
    Send(WM_MOUSEMOVE, 15, 15);
    Send(c.down, 15, 15);
    EXPECT_EQ(button->CurrentState, 3) << c.what;
    Send(c.up, 15, 15);
    EXPECT_EQ(form.ModalResult, c.clicks) << c.what;
    EXPECT_EQ(button->CurrentState, 1) << c.what;  // back to normal until the next move
  }
}

TEST_F(MouseRoutingTest, LeavingTheWindowUnhoversTheButton) {
  Send(WM_MOUSEMOVE, 15, 15);
  // The test's thread holds no mouse button, so the leave reaches the router.
  EXPECT_EQ(Send(WM_MOUSELEAVE, 0, 0), button);
  EXPECT_EQ(button->CurrentState, 1);
  EXPECT_FALSE(win32ui::IsMouseMessage(WM_KEYDOWN));
  EXPECT_TRUE(win32ui::IsMouseMessage(WM_MOUSELEAVE));
}

// At 200 % the button covers device pixels 20..59 x 20..39: its edges hit
// there exactly as at 100 %.
TEST_F(MouseRoutingTest, ScaledWindowsTakePositionsBackToScriptPixels) {
  // 192 dpi is the 200 % scale; device x 20 maps back to script 10, the button's left edge, 59 to
  // 29, its last column, and 60 to 30, one past it.
  const TDisplayScale twice(192);
  const struct {
    int x, y;
    bool onButton;
  } points[] = {{19, 25, false}, {20, 20, true}, {59, 39, true}, {60, 30, false}, {40, 40, false}};
  for (const auto& p : points) {
    TGraphicButton* got = win32ui::RouteMouseMessage(router, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y), twice);
    EXPECT_EQ(got == button, p.onButton) << p.x << "," << p.y;
    // Moving far off between points unhovers the button, so each point's result stands alone.
    win32ui::RouteMouseMessage(router, WM_MOUSEMOVE, 0, MAKELPARAM(500, 500), twice);
  }
  form.ModalResult = 0;
  // Device (58, 38) is script (29, 19), the button's bottom-right pixel, and a press and release
  // there still clicks.
  win32ui::RouteMouseMessage(router, WM_MOUSEMOVE, 0, MAKELPARAM(58, 38), twice);
  win32ui::RouteMouseMessage(router, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(58, 38), twice);
  win32ui::RouteMouseMessage(router, WM_LBUTTONUP, 0, MAKELPARAM(58, 38), twice);
  EXPECT_EQ(form.ModalResult, 1);
}

TEST(Win32KeysTest, VirtualKeysBecomeFocusKeys) {
  const struct {
    WPARAM key;
    bool shift;
    TFocusKey focusKey;
  } rows[] = {{VK_TAB, false, TFocusKey::Tab},    {VK_TAB, true, TFocusKey::ShiftTab},
              {VK_RETURN, false, TFocusKey::Enter}, {VK_SPACE, true, TFocusKey::Space},
              {VK_ESCAPE, false, TFocusKey::Other}, {'A', false, TFocusKey::Other}};
  // Escape and letters become Other, which the main window ignores on key down.
  for (const auto& r : rows) EXPECT_EQ(win32ui::FocusKeyOf(r.key, r.shift), r.focusKey) << r.key;
}

}  // namespace
