// The image button's own state machine, event by event. Which button an event
// reaches, when a press and release make a click, and that neither the right
// button nor the second press of a double click clicks, are the mouse
// router's (ButtonMouseRouter_test.cpp).

#include "ui/GraphicButton.h"

#include <gtest/gtest.h>

#include "support/PictureFiles.h"
#include "support/ScriptFixture.h"

namespace {

// Every picture MakeButton makes is 20 by 10, so Send's point (5,5) lies inside a button and
// (50,5) lies outside it.
constexpr int kWidth = 20;
constexpr int kHeight = 10;

class GraphicButtonTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    Load("[Go]\nMESSAGE clicked\n[Bad]\nERROR boom\n");
  }
  // A button whose slots hold distinct pictures of one size; nullptr leaves a slot empty.
  TGraphicButton& MakeButton(std::array<bool, 4> filled = {true, true, true, true}) {
    // Each call adds another button to the fixture's form, so every table row below works on a
    // fresh button while the earlier ones stay on the form untouched.
    TGraphicButton& b = form.AddButton();
    for (size_t i = 0; i < 4; ++i)
      if (filled[i]) b.StateImages[i] = std::make_shared<const TPicture>(kWidth, kHeight);
    // State n shows StateImages[n-1], so state 1 puts the normal picture up; the button's size
    // follows the picture shown.
    b.ShowState(1);
    return b;
  }
};

enum class Event { PressLeft, PressRight, Release, MoveIn, MoveInLeftHeld, MoveOut, MoveOutLeftHeld };

void Send(TGraphicButton& b, Event e) {
  switch (e) {
    case Event::PressLeft: b.ButtonMouseDown(TMouseButton::Left, 5, 5); break;
    case Event::PressRight: b.ButtonMouseDown(TMouseButton::Right, 5, 5); break;
    case Event::Release: b.ButtonMouseUp(TMouseButton::Left, 5, 5); break;
    case Event::MoveIn: b.ButtonMouseMove(false, 5, 5); break;
    case Event::MoveInLeftHeld: b.ButtonMouseMove(true, 5, 5); break;
    case Event::MoveOut: b.ButtonMouseMove(false, 50, 5); break;
    case Event::MoveOutLeftHeld: b.ButtonMouseMove(true, 50, 5); break;
  }
}

}  // namespace

// Each row sets the state, Pressed and Capture directly, sends one event and checks all three; 1
// is normal, 2 hovered, 3 pressed. For example, a pressed button (3) that the pointer leaves with
// the left button held drops to hovered (2) but stays pressed and captured, so coming back can
// show it pressed again.
TEST_F(GraphicButtonTest, EachEventFollowsTheButtonsTable) {
  const struct {
    const char* name;
    int state;
    bool pressed, capture;
    Event event;
    int wantState;
    bool wantPressed, wantCapture;
  } rows[] = {
      {"left press", 2, false, true, Event::PressLeft, 3, true, true},
      {"right press: pressed picture, no capture", 1, false, false, Event::PressRight, 3, true, false},
      {"release", 3, true, true, Event::Release, 1, false, false},
      {"move in", 1, false, false, Event::MoveIn, 2, false, true},
      {"move in while pressed", 2, true, true, Event::MoveIn, 3, true, true},
      {"move in with the left button held", 1, false, false, Event::MoveInLeftHeld, 3, false, true},
      {"move out, pressed, left held", 3, true, true, Event::MoveOutLeftHeld, 2, true, true},
      {"move out, pressed, left not held", 3, true, true, Event::MoveOut, 1, false, true},
      {"move out, not pressed", 2, false, true, Event::MoveOut, 1, false, false},
      {"move out, not pressed, left held", 2, false, true, Event::MoveOutLeftHeld, 1, false, false},
  };
  for (const auto& r : rows) {
    TGraphicButton& b = MakeButton();
    b.ShowState(r.state);
    b.Pressed = r.pressed;
    b.Capture = r.capture;
    Send(b, r.event);
    EXPECT_EQ(b.CurrentState, r.wantState) << r.name;
    EXPECT_EQ(b.Pressed, r.wantPressed) << r.name;
    EXPECT_EQ(b.Capture, r.wantCapture) << r.name;
  }
}

// The points go to one button in turn, and each move decides anew: a point inside shows hovered
// (2) and takes capture, and the next point outside gives both back. The edges x=0, x=kWidth, y=0
// and y=kHeight count as outside, while (1,1) and (19,9) count as inside.
TEST_F(GraphicButtonTest, InsideMeansStrictlyWithinTheEdges) {
  TGraphicButton& b = MakeButton();
  const struct {
    int x, y;
    bool inside;
  } points[] = {{0, 5, false}, {5, 0, false}, {1, 1, true}, {kWidth - 1, kHeight - 1, true},
                {kWidth, 5, false}, {5, kHeight, false}, {-1, -1, false}};
  for (const auto& p : points) {
    b.ButtonMouseMove(false, p.x, p.y);
    EXPECT_EQ(b.CurrentState, p.inside ? 2 : 1) << p.x << "," << p.y;
    EXPECT_EQ(b.Capture, p.inside) << p.x << "," << p.y;
  }
}

// Hover, press, then move off and on with the left button held: outside shows hovered, inside
// shows pressed again, and a second move out changes nothing; the release returns the button to
// normal (1).
TEST_F(GraphicButtonTest, DraggingOffAndBackSwapsHoveredAndPressed) {
  TGraphicButton& b = MakeButton();
  const struct {
    Event event;
    int state;
  } steps[] = {{Event::MoveIn, 2},          {Event::PressLeft, 3}, {Event::MoveOutLeftHeld, 2},
               {Event::MoveOutLeftHeld, 2}, {Event::MoveInLeftHeld, 3}, {Event::MoveOutLeftHeld, 2},
               {Event::Release, 1}};
  for (const auto& s : steps) {
    Send(b, s.event);
    EXPECT_EQ(b.CurrentState, s.state);
  }
  EXPECT_FALSE(b.Pressed);
  EXPECT_FALSE(b.Capture);
  EXPECT_TRUE(desktop.messages.empty());  // events alone run nothing
}

TEST_F(GraphicButtonTest, ClickRunsTheSectionWhileThePressedPictureShows) {
  // A desktop of its own records the button's state at the moment the section's MESSAGE reaches
  // it, which is while ButtonClick is still running.
  struct TWatchingDesktop : TRecordingDesktop {
    std::function<void()> onMessage;
    void ShowMessage(const std::string& caption, const std::string& text) override {
      onMessage();
      TRecordingDesktop::ShowMessage(caption, text);
    }
  } watching;
  // A separate form, command set and parser wired to that desktop, because the fixture's form
  // reports to the fixture's desktop.
  TMainForm owner(watching, "Setup");
  TScriptCommands ownCommands(owner, fakes);
  TCommandParser ownParser(lines, ownCommands);
  TGraphicButton& b = owner.AddButton();
  for (auto& slot : b.StateImages) slot = std::make_shared<const TPicture>(kWidth, kHeight);
  b.ShowState(1);
  b.SetAction(&ownParser, "Go");
  b.ResultCode = 1;
  int stateDuringSection = 0;
  watching.onMessage = [&] { stateDuringSection = b.CurrentState; };

  b.ButtonMouseMove(false, 5, 5);
  b.ButtonMouseDown(TMouseButton::Left, 5, 5);
  b.ButtonClick();
  EXPECT_EQ(watching.messages, std::vector<std::string>{"clicked"});
  // 3 here shows the pressed picture was still up while the section ran; ResultCode 1 reaches
  // owner.ModalResult once the section has finished.
  EXPECT_EQ(stateDuringSection, 3);
  EXPECT_EQ(b.CurrentState, 1);  // back to normal with the pointer still over it
  EXPECT_FALSE(b.Pressed);
  EXPECT_FALSE(b.Capture);
  EXPECT_EQ(owner.ModalResult, 1);
}

TEST_F(GraphicButtonTest, AnErrorInTheSectionPassesOnAfterTheButtonIsNormalAgain) {
  TGraphicButton& b = MakeButton();
  // [Bad] raises, yet the button must still end normal, unpressed and uncaptured, and the error
  // must still reach the caller.
  b.SetAction(parser.get(), "Bad");
  b.ResultCode = 2;
  b.ButtonMouseDown(TMouseButton::Left, 5, 5);
  try {
    b.ButtonClick();
    ADD_FAILURE() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Message(), "Chyba na radku 4 - boom");
  }
  EXPECT_EQ(b.CurrentState, 1);
  EXPECT_FALSE(b.Pressed);
  EXPECT_FALSE(b.Capture);
  EXPECT_EQ(form.ModalResult, 0);  // no modal result after an error
}

// With no action, or with an action that names the empty section, a click runs no script;
// ResultCode 2 still becomes the form's ModalResult.
TEST_F(GraphicButtonTest, ClickWithoutAnActionOnlyHandsOverTheResult) {
  TGraphicButton& b = MakeButton();
  b.ResultCode = 2;
  b.ButtonClick();
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(form.ModalResult, 2);
  b.SetAction(parser.get(), "");
  b.ButtonClick();
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(GraphicButtonTest, EmptySlotsKeepThePictureOnScreen) {
  // Hovered slot empty: hovering changes nothing, pressing shows slot 3.
  TGraphicButton& b = MakeButton({true, false, true, true});
  // Shown is the picture on screen; comparing the pointers proves that hovering did not swap it.
  auto normal = b.Shown;
  Send(b, Event::MoveIn);
  EXPECT_EQ(b.CurrentState, 1);
  EXPECT_EQ(b.Shown, normal);
  Send(b, Event::PressLeft);
  EXPECT_EQ(b.CurrentState, 3);
  EXPECT_EQ(b.Shown, b.StateImages[2]);

  // No normal picture: nothing is ever shown, so there is nothing to point at.
  TGraphicButton& blank = MakeButton({false, true, true, true});
  // The button started at state 0 and ShowState(1) found slot 1 empty, so it never left 0; with
  // nothing shown its width is 0 and no point lies inside.
  EXPECT_EQ(blank.CurrentState, 0);
  EXPECT_EQ(blank.Width(), 0);
  EXPECT_FALSE(blank.Inside(0, 0));

  // Indices out of range change nothing.
  for (int index : {0, 5, -1}) {
    b.ShowState(index);
    EXPECT_EQ(b.CurrentState, 3) << index;
  }
}

TEST_F(GraphicButtonTest, LoadStateImageChecksTheSlotAndHonoursNone) {
  // A 7 by 3 picture. LoadStateImage also counts from 1, so index 1 fills StateImages[0], and
  // indices 0 and 5 raise.
  WriteFile("a.bmp", testpic::SolidBmp(7, 3, 0xFF0000));
  TGraphicButton& b = form.AddButton();
  for (int index : {0, 5}) {
    try {
      b.LoadStateImage(index, "a.bmp");
      ADD_FAILURE() << index;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Message(), "Neplatny index obrazku tlacitka.");
    }
  }
  b.LoadStateImage(1, "a.bmp");
  ASSERT_TRUE(b.StateImages[0]);
  EXPECT_EQ(b.StateImages[0]->Width(), 7);
  auto loaded = b.StateImages[0];
  b.LoadStateImage(1, "NoNe");  // keeps what the slot holds
  EXPECT_EQ(b.StateImages[0], loaded);

  // A failed load leaves an empty picture in the slot.
  EXPECT_THROW(b.LoadStateImage(4, "missing.bmp"), ScriptError);
  ASSERT_TRUE(b.StateImages[3]);
  EXPECT_TRUE(b.StateImages[3]->Empty());
}
