#pragma once
// The image button: normal, hovered and pressed pictures, a section to run on
// a click, and the modal result it hands to the form it sits on. The view
// turns real mouse events into the four handlers below and honours Capture.

#include <array>
#include <memory>
#include <string>

#include "picture/Picture.h"
#include "ui/Form.h"

class TCommandParser;

enum class TMouseButton { Left, Right, Middle };

class TGraphicButton {
 public:
  explicit TGraphicButton(TFormBase* owner) : Owner(owner) {}

  void LoadStateImage(int index, const std::string& fileName);
  void ShowState(int index);
  void SetAction(TCommandParser* parser, const std::string& sectionName);

  // Mouse events; (x, y) relative to the button's top-left corner.
  // leftHeld: the left button is down according to the event's button state.
  void ButtonMouseDown(TMouseButton button, int x, int y);
  void ButtonMouseUp(TMouseButton button, int x, int y);
  void ButtonMouseMove(bool leftHeld, int x, int y);
  // A click (left press and release over the button). Runs the section; a
  // script error passes on after the button has returned to normal.
  void ButtonClick();

  int Width() const { return Shown ? Shown->Width() : 0; }
  int Height() const { return Shown ? Shown->Height() : 0; }
  bool Inside(int x, int y) const { return x > 0 && x < Width() && y > 0 && y < Height(); }

  TFormBase* Owner;
  int Left = 0;
  int Top = 0;
  std::array<std::shared_ptr<const TPicture>, 4> StateImages;  // slots 1..4 at 0..3
  std::shared_ptr<const TPicture> Shown;                     // the picture on screen
  int CurrentState = 0;
  TCommandParser* Parser = nullptr;
  std::string SectionName;
  bool Pressed = false;
  bool Capture = false;  // holds the mouse capture
  int ResultCode = 0;
};
