/*
 * Tests the router against a loaded script and a recording desktop. Buttons are added to the
 * fixture's form, and their CurrentState, Capture and Pressed are checked, together with the
 * messages and errors the desktop records. State 1 is the normal picture, 2 the hovered one and 3
 * the pressed one. Each test drives the router only through Move, Press, Release and Leave, as a
 * window would.
 */
#include "window/ButtonMouseRouter.h"

#include <gtest/gtest.h>

#include "support/ScriptFixture.h"

namespace {

// Each test gets a fresh fixture, so the buttons, the router and the recorded dialogs never carry
// over between tests.
class ButtonMouseRouterTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    // Three sections: Go shows the message "clicked", Bad raises the error "boom", and Bye quits,
    // so a test can tell a click from an error or a quit.
    Load("[Go]\nMESSAGE clicked\n[Bad]\nERROR boom\n[Bye]\nQUIT\n");
  }
  // A 20 x 10 button at (left, top) with three distinct pictures, running section.
  TGraphicButton& AddButton(int left, int top, const std::string& section) {
    TGraphicButton& b = form.AddButton();
    b.Left = left;
    b.Top = top;
    // Every state slot gets a 20 x 10 picture, so the button is 20 wide and 10 high and each state
    // can be told apart by CurrentState.
    for (auto& slot : b.StateImages) slot = std::make_shared<const TPicture>(20, 10);
    b.ShowState(1);
    b.SetAction(parser.get(), section);
    return b;
  }
  // The router is built on the fixture's form, so it sees every button that AddButton adds.
  TButtonMouseRouter router{form};
};

TEST_F(ButtonMouseRouterTest, HoverShowsTheHoveredPictureAndLeavingShowsNormal) {
  TGraphicButton& b = AddButton(100, 50, "Go");
  EXPECT_TRUE(router.Move(false, 105, 55));
  EXPECT_EQ(b.CurrentState, 2);
  EXPECT_TRUE(b.Capture);
  // Off the button, still in the window: the capture holder hears it.
  EXPECT_TRUE(router.Move(false, 5, 5));
  EXPECT_EQ(b.CurrentState, 1);
  EXPECT_FALSE(b.Capture);
  // Into the button and straight out of the window.
  router.Move(false, 110, 55);
  EXPECT_TRUE(router.Leave(false));
  EXPECT_EQ(b.CurrentState, 1);
  EXPECT_FALSE(b.Capture);
}

// The router's own test covers x 100 to 119; these moves check that the button still shows no
// hover at x 100 or y 50.
TEST_F(ButtonMouseRouterTest, LeftmostColumnAndTopRowDoNotHover) {
  TGraphicButton& b = AddButton(100, 50, "Go");
  router.Move(false, 100, 55);
  EXPECT_EQ(b.CurrentState, 1);
  router.Move(false, 105, 50);
  EXPECT_EQ(b.CurrentState, 1);
  router.Move(false, 101, 51);
  EXPECT_EQ(b.CurrentState, 2);
}

TEST_F(ButtonMouseRouterTest, PressAndReleaseOverTheButtonClicksOnce) {
  TGraphicButton& b = AddButton(100, 50, "Go");
  router.Move(false, 105, 55);
  router.Press(TMouseButton::Left, 105, 55, false);
  EXPECT_EQ(b.CurrentState, 3);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(router.Release(TMouseButton::Left, 105, 55));
  // The click runs before the release handler, so the message is there once the release returns.
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0], "clicked");
  EXPECT_EQ(b.CurrentState, 1);
  EXPECT_FALSE(b.Pressed);
  EXPECT_FALSE(b.Capture);
}

TEST_F(ButtonMouseRouterTest, DoubleClickRunsTheSectionOnce) {
  AddButton(100, 50, "Go");
  router.Press(TMouseButton::Left, 105, 55, false);
  router.Release(TMouseButton::Left, 105, 55);
  // The true flag marks the second press of a double click, so its release runs nothing.
  router.Press(TMouseButton::Left, 105, 55, true);
  router.Release(TMouseButton::Left, 105, 55);
  EXPECT_EQ(desktop.messages.size(), 1u);
  // A third press starts a click again.
  router.Press(TMouseButton::Left, 105, 55, false);
  router.Release(TMouseButton::Left, 105, 55);
  EXPECT_EQ(desktop.messages.size(), 2u);
}

TEST_F(ButtonMouseRouterTest, RightButtonShowsPressedButNeverClicks) {
  TGraphicButton& b = AddButton(100, 50, "Go");
  router.Press(TMouseButton::Right, 105, 55, false);
  EXPECT_EQ(b.CurrentState, 3);
  router.Release(TMouseButton::Right, 105, 55);
  EXPECT_EQ(b.CurrentState, 1);
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(ButtonMouseRouterTest, DraggingOffAndBackFollowsTheCapture) {
  TGraphicButton& b = AddButton(100, 50, "Go");
  router.Move(false, 105, 55);
  router.Press(TMouseButton::Left, 105, 55, false);
  // Off the button, then out of the window: hovered picture, press kept.
  router.Move(true, 300, 300);
  EXPECT_EQ(b.CurrentState, 2);
  router.Leave(true);
  EXPECT_EQ(b.CurrentState, 2);
  EXPECT_TRUE(b.Pressed);
  router.Move(true, 110, 55);
  EXPECT_EQ(b.CurrentState, 3);
  router.Release(TMouseButton::Left, 110, 55);
  EXPECT_EQ(desktop.messages.size(), 1u);

  // Released away from the button: nothing runs.
  router.Press(TMouseButton::Left, 105, 55, false);
  router.Move(true, 300, 300);
  router.Release(TMouseButton::Left, 300, 300);
  EXPECT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(b.CurrentState, 1);
  EXPECT_FALSE(b.Capture);
}

TEST_F(ButtonMouseRouterTest, TheLaterOfTwoOverlappingButtonsTakesThePointer) {
  TGraphicButton& under = AddButton(100, 50, "Bad");
  TGraphicButton& over = AddButton(110, 50, "Go");
  // (115, 55) lies on both buttons (x 100 to 119 and 110 to 129); the later one, running Go, must
  // win, or Bad would record an error.
  router.Press(TMouseButton::Left, 115, 55, false);
  router.Release(TMouseButton::Left, 115, 55);
  EXPECT_EQ(desktop.messages.size(), 1u);
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(under.CurrentState, 1);
  EXPECT_EQ(over.CurrentState, 1);
  EXPECT_EQ(router.Target(105, 55), &under);
  // x 99 is left of the lower button's first column, so no button receives it.
  EXPECT_EQ(router.Target(99, 55), nullptr);
}

TEST_F(ButtonMouseRouterTest, PressWhereThePointerWasNotSeenMovesThereFirst) {
  TGraphicButton& hovered = AddButton(100, 50, "Bad");
  TGraphicButton& clicked = AddButton(200, 50, "Go");
  router.Move(false, 105, 55);
  EXPECT_TRUE(hovered.Capture);
  // The move to the other button is reported only after the click.
  router.Press(TMouseButton::Left, 205, 55, false);
  router.Release(TMouseButton::Left, 205, 55);
  router.Move(false, 205, 55);
  EXPECT_EQ(desktop.messages.size(), 1u);
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(hovered.CurrentState, 1);
  EXPECT_EQ(clicked.CurrentState, 2);
}

TEST_F(ButtonMouseRouterTest, ErrorInAClickIsShownAndTheProgramGoesOn) {
  TGraphicButton& b = AddButton(100, 50, "Bad");
  router.Press(TMouseButton::Left, 105, 55, false);
  EXPECT_TRUE(router.Release(TMouseButton::Left, 105, 55));
  ASSERT_EQ(desktop.errors.size(), 1u);
  EXPECT_NE(desktop.errors[0].find("boom"), std::string::npos);
  EXPECT_EQ(b.CurrentState, 1);
  EXPECT_FALSE(b.Capture);
  // The next event reaches the button as usual.
  router.Move(false, 105, 55);
  EXPECT_EQ(b.CurrentState, 2);
}

TEST_F(ButtonMouseRouterTest, QuitInAClickEndsTheEventLoop) {
  AddButton(100, 50, "Bye");
  EXPECT_TRUE(router.Press(TMouseButton::Left, 105, 55, false));
  // The Bye section quits, which turns the release's result to false.
  EXPECT_FALSE(router.Release(TMouseButton::Left, 105, 55));
}

TEST_F(ButtonMouseRouterTest, ButtonWithoutPictureCannotBeReached) {
  TGraphicButton& b = form.AddButton();
  b.Left = 100;
  b.Top = 50;
  b.SetAction(parser.get(), "Go");
  // Without pictures the button has no size, so even its own corner misses it.
  router.Press(TMouseButton::Left, 100, 50, false);
  router.Release(TMouseButton::Left, 100, 50);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(router.Target(100, 50), nullptr);
}

}  // namespace
