#include "ui/ButtonRouter.h"

#include <gtest/gtest.h>

namespace {

class ButtonRouterTest : public ::testing::Test {
 protected:
  // A 20 x 10 button at (left, top) whose click closes `form` with `result`.
  TGraphicButton& Add(int left, int top, int result) {
    buttons.push_back(std::make_unique<TGraphicButton>(&form));
    TGraphicButton& b = *buttons.back();
    for (auto& slot : b.StateImages) slot = std::make_shared<const TPicture>(20, 10);
    b.Left = left;
    b.Top = top;
    b.ResultCode = result;
    b.ShowState(1);
    return b;
  }
  // A left click at (x, y), the pointer arriving there first.
  void Click(int x, int y, bool doublePress = false) {
    router.Move(false, x, y);
    router.Press(TMouseButton::Left, x, y, doublePress);
    router.Release(TMouseButton::Left, x, y);
  }

  TFormBase form;
  TButtonRouter::Buttons buttons;
  TButtonRouter router{buttons};
};

TEST_F(ButtonRouterTest, LeftPressAndReleaseOverTheButtonClicksOnce) {
  TGraphicButton& a = Add(10, 10, 1);
  Click(15, 15);
  EXPECT_EQ(form.ModalResult, 1);
  EXPECT_EQ(a.CurrentState, 1);
  EXPECT_FALSE(a.Pressed);

  // The second press of a double click makes no click.
  form.ModalResult = 0;
  Click(15, 15, true);
  EXPECT_EQ(form.ModalResult, 0);

  // The right button presses but never clicks.
  router.Press(TMouseButton::Right, 15, 15, false);
  EXPECT_EQ(a.CurrentState, 3);
  router.Release(TMouseButton::Right, 15, 15);
  EXPECT_EQ(form.ModalResult, 0);
  EXPECT_EQ(a.CurrentState, 1);
}

TEST_F(ButtonRouterTest, ReleaseOnTheButtonsEdgeStillClicks) {
  Add(10, 10, 2);
  router.Move(false, 11, 11);
  router.Press(TMouseButton::Left, 11, 11, false);
  router.Release(TMouseButton::Left, 10, 10);
  EXPECT_EQ(form.ModalResult, 2);
}

TEST_F(ButtonRouterTest, DraggingOffAndBackDecidesTheClick) {
  TGraphicButton& a = Add(10, 10, 1);
  TGraphicButton& b = Add(100, 10, 2);
  router.Move(false, 15, 15);
  router.Press(TMouseButton::Left, 15, 15, false);
  // With the capture, a move over another button still goes to the pressed one.
  router.Move(true, 105, 15);
  EXPECT_EQ(a.CurrentState, 2);
  EXPECT_EQ(b.CurrentState, 1);
  router.Release(TMouseButton::Left, 105, 15);
  EXPECT_EQ(form.ModalResult, 0);
  EXPECT_EQ(a.CurrentState, 1);
  EXPECT_EQ(router.Captured(), nullptr);

  router.Move(false, 15, 15);
  router.Press(TMouseButton::Left, 15, 15, false);
  router.Move(true, 50, 50);
  router.Move(true, 16, 16);
  EXPECT_EQ(a.CurrentState, 3);
  router.Release(TMouseButton::Left, 16, 16);
  EXPECT_EQ(form.ModalResult, 1);
}

TEST_F(ButtonRouterTest, TopMostShownButtonTakesThePointer) {
  TGraphicButton& under = Add(10, 10, 1);
  TGraphicButton& over = Add(15, 10, 2);
  TGraphicButton& blank = *buttons.emplace_back(std::make_unique<TGraphicButton>(&form));
  blank.Left = 0;
  blank.Top = 0;  // no picture, no extent: never hit
  EXPECT_EQ(router.ButtonAt(17, 12), &over);
  EXPECT_EQ(router.ButtonAt(12, 12), &under);
  EXPECT_EQ(router.ButtonAt(0, 0), nullptr);
  Click(17, 12);
  EXPECT_EQ(form.ModalResult, 2);
}

TEST_F(ButtonRouterTest, PressWhereThePointerWasNotSeenMovesThereFirst) {
  TGraphicButton& hovered = Add(10, 10, 1);
  TGraphicButton& clicked = Add(100, 10, 2);
  router.Move(false, 15, 15);
  EXPECT_EQ(router.Captured(), &hovered);
  // The toolkit reports the move to the other button only after the click.
  router.Press(TMouseButton::Left, 105, 15, false);
  router.Release(TMouseButton::Left, 105, 15);
  router.Move(false, 105, 15);
  EXPECT_EQ(form.ModalResult, 2);
  EXPECT_EQ(hovered.CurrentState, 1);
  EXPECT_EQ(clicked.CurrentState, 2);
}

TEST_F(ButtonRouterTest, HoverEndsWhenThePointerLeavesTheButtonOrTheWindow) {
  TGraphicButton& a = Add(10, 10, 1);
  TGraphicButton& b = Add(30, 10, 2);
  router.Move(false, 15, 15);
  EXPECT_EQ(a.CurrentState, 2);
  EXPECT_EQ(router.Captured(), &a);
  // Straight onto the neighbour: the first move only lets the capture go.
  router.Move(false, 35, 15);
  EXPECT_EQ(a.CurrentState, 1);
  EXPECT_EQ(b.CurrentState, 1);
  router.Move(false, 36, 15);
  EXPECT_EQ(b.CurrentState, 2);
  EXPECT_EQ(router.Leave(), &b);
  EXPECT_EQ(b.CurrentState, 1);
  EXPECT_EQ(router.Captured(), nullptr);
}

}  // namespace
