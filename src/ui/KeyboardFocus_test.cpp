// The keyboard on the main window's buttons: Tab order, wrapping, the
// hovered picture of the focused button, Enter and Space clicking through
// the button's own click, once per press.

#include "ui/KeyboardFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScriptFixture.h"

namespace {

class KeyboardFocusTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    Load("[A]\nMESSAGE a\n[B]\nMESSAGE b\n[C]\nMESSAGE c\n[Bad]\nERROR boom\n");
  }
  // A button of distinct pictures (or none: it cannot be seen) running a section.
  TGraphicButton& MakeButton(const std::string& section, bool shown = true) {
    TGraphicButton& b = form.AddButton();
    if (shown)
      for (auto& slot : b.StateImages) slot = std::make_shared<const TPicture>(20, 10);
    b.ShowState(1);
    b.SetAction(parser.get(), section);
    return b;
  }
  std::string FocusedSection() {
    TGraphicButton* b = focus.Focused();
    return b ? b->SectionName : "(none)";
  }
  TKeyboardFocus focus{form.Buttons};
};

TEST_F(KeyboardFocusTest, TabAndShiftTabWalkTheCreationOrderAndWrap) {
  MakeButton("A");
  MakeButton("B");
  MakeButton("Hidden", false);  // no picture: skipped
  MakeButton("C");
  const struct {
    std::vector<TFocusKey> keys;
    const char* focused;
  } rows[] = {
      {{}, "(none)"},
      {{TFocusKey::Tab}, "A"},
      {{TFocusKey::ShiftTab}, "C"},
      {{TFocusKey::Tab, TFocusKey::Tab}, "B"},
      {{TFocusKey::Tab, TFocusKey::Tab, TFocusKey::Tab}, "C"},
      {{TFocusKey::Tab, TFocusKey::Tab, TFocusKey::Tab, TFocusKey::Tab}, "A"},
      {{TFocusKey::ShiftTab, TFocusKey::ShiftTab}, "B"},
      {{TFocusKey::Tab, TFocusKey::ShiftTab}, "C"},
      {{TFocusKey::Other, TFocusKey::Enter}, "(none)"},
  };
  for (const auto& r : rows) {
    TKeyboardFocus fresh(form.Buttons);
    for (TFocusKey k : r.keys) fresh.KeyDown(k);
    TGraphicButton* b = fresh.Focused();
    EXPECT_EQ(b ? b->SectionName : "(none)", r.focused) << r.keys.size() << " keys";
    EXPECT_EQ(fresh.FocusVisible(), b != nullptr) << r.keys.size() << " keys";
  }
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(KeyboardFocusTest, NothingHasTheFocusAtFirstSoEnterDoesNothing) {
  MakeButton("A");
  EXPECT_TRUE(focus.KeyDown(TFocusKey::Enter));
  EXPECT_TRUE(focus.KeyDown(TFocusKey::Space));
  EXPECT_FALSE(focus.FocusVisible());
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_FALSE(focus.KeyDown(TFocusKey::Other));
}

TEST_F(KeyboardFocusTest, FocusedButtonShowsItsHoveredPictureAndTheOldOneNormal) {
  TGraphicButton& a = MakeButton("A");
  TGraphicButton& b = MakeButton("B");
  focus.KeyDown(TFocusKey::Tab);
  EXPECT_EQ(a.CurrentState, 2);
  EXPECT_EQ(b.CurrentState, 1);
  focus.KeyDown(TFocusKey::Tab);
  EXPECT_EQ(a.CurrentState, 1);
  EXPECT_EQ(b.CurrentState, 2);
  // The mouse passing over and off the focused button leaves it normal; the
  // focus brings the hovered picture back.
  b.ButtonMouseMove(false, 5, 5);
  b.ButtonMouseMove(false, 50, 5);
  EXPECT_EQ(b.CurrentState, 1);
  focus.ShowFocus();
  EXPECT_EQ(b.CurrentState, 2);
  // A button the mouse is on keeps its hovered picture when the focus leaves.
  b.ButtonMouseMove(false, 5, 5);
  focus.KeyDown(TFocusKey::Tab);  // wraps to a
  EXPECT_EQ(focus.Focused(), &a);
  EXPECT_EQ(a.CurrentState, 2);
  EXPECT_EQ(b.CurrentState, 2);
}

TEST_F(KeyboardFocusTest, EnterAndSpaceClickOncePerPress) {
  MakeButton("A");
  MakeButton("B");
  focus.KeyDown(TFocusKey::Tab);
  focus.KeyDown(TFocusKey::Tab);
  focus.KeyDown(TFocusKey::Enter);
  focus.KeyDown(TFocusKey::Enter);  // held: the key repeats
  focus.KeyDown(TFocusKey::Enter);
  EXPECT_EQ(desktop.messages, std::vector<std::string>{"b"});
  focus.KeyDown(TFocusKey::Space);  // another key: another press
  EXPECT_EQ(desktop.messages.size(), 2u);
  focus.KeyUp(TFocusKey::Enter);
  focus.KeyDown(TFocusKey::Enter);
  EXPECT_EQ(desktop.messages.size(), 3u);
  focus.KeyDown(TFocusKey::Space);  // Space still held
  EXPECT_EQ(desktop.messages.size(), 3u);
  // Keys that went down before a dialog took the keyboard do not stay held.
  focus.ForgetHeldKeys();
  focus.KeyDown(TFocusKey::Space);
  focus.KeyDown(TFocusKey::Enter);
  EXPECT_EQ(desktop.messages, (std::vector<std::string>{"b", "b", "b", "b", "b"}));
}

TEST_F(KeyboardFocusTest, KeyClickShowsPressedThenHoveredAndSetsTheModalResult) {
  TGraphicButton& a = MakeButton("A");
  a.ResultCode = 1;
  form.ModalResult = 0;
  focus.KeyDown(TFocusKey::Tab);
  int stateWhileRunning = 0;
  bool pressedBeforeRun = false;
  focus.KeyDown(TFocusKey::Enter, [&] {
    stateWhileRunning = a.CurrentState;
    pressedBeforeRun = a.Pressed;
  });
  EXPECT_EQ(stateWhileRunning, 3);
  EXPECT_TRUE(pressedBeforeRun);
  EXPECT_EQ(form.ModalResult, 1);  // the click's own path
  EXPECT_EQ(a.CurrentState, 2);    // still focused: hovered
  EXPECT_FALSE(a.Pressed);
}

TEST_F(KeyboardFocusTest, SectionErrorPassesOnAndTheButtonKeepsTheFocus) {
  TGraphicButton& bad = MakeButton("Bad");
  focus.KeyDown(TFocusKey::Tab);
  EXPECT_THROW(focus.KeyDown(TFocusKey::Enter), ScriptError);
  EXPECT_EQ(focus.Focused(), &bad);
  EXPECT_EQ(bad.CurrentState, 2);
  EXPECT_FALSE(bad.Pressed);
}

TEST_F(KeyboardFocusTest, NoButtonsNoFocus) {
  focus.KeyDown(TFocusKey::Tab);
  focus.KeyDown(TFocusKey::ShiftTab);
  focus.KeyDown(TFocusKey::Enter);
  EXPECT_EQ(focus.Focused(), nullptr);
}

}  // namespace

namespace {

TEST_F(KeyboardFocusTest, FocusMarkLiesJustInsideTheButtonAtEveryScale) {
  TGraphicButton& b = MakeButton("A");  // 20 x 10
  b.Left = 30;
  b.Top = 40;
  const struct {
    int dpi, left, top, width, height;
  } rows[] = {{96, 32, 42, 16, 6}, {192, 64, 84, 32, 12}};
  for (const auto& r : rows) {
    const TDeviceRect mark = FocusMarkOnDevice(b, TDisplayScale(r.dpi));
    EXPECT_EQ(mark.Left, r.left) << r.dpi;
    EXPECT_EQ(mark.Top, r.top) << r.dpi;
    EXPECT_EQ(mark.Width, r.width) << r.dpi;
    EXPECT_EQ(mark.Height, r.height) << r.dpi;
  }
}

}  // namespace
