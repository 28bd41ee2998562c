/*
 * Tracks an image button's shown picture and its Pressed and Capture flags, moving between normal
 * (1), hover (2) and pressed (3) pictures. The choice depends on where the pointer is and whether
 * a press is under way. ShowState switches only to a loaded slot. A click runs the section and
 * only afterwards hands ResultCode to the owner.
 */
#include "ui/GraphicButton.h"

#include "base/ScriptError.h"
#include "base/Text.h"
#include "engine/CommandParser.h"

void TGraphicButton::LoadStateImage(int index, const std::string& fileName) {
  if (index < 1 || index > 4) throw ScriptError("Neplatny index obrazku tlacitka.");
  // The name "NONE", in any letter case, leaves the slot as it was.
  if (text::UpperCp1250(fileName) == "NONE") return;
  auto& slot = StateImages[static_cast<size_t>(index - 1)];
  // A failed load leaves an empty picture in the slot.
  slot = std::make_shared<const TPicture>();
  slot = TPicture::LoadFromFile(fileName);
}

void TGraphicButton::ShowState(int index) {
  if (index < 1 || index > 4 || index == CurrentState) return;
  const auto& picture = StateImages[static_cast<size_t>(index - 1)];
  if (!picture) return;
  CurrentState = index;
  Shown = picture;
}

void TGraphicButton::SetAction(TCommandParser* parser, const std::string& sectionName) {
  Parser = parser;
  SectionName = sectionName;
}

void TGraphicButton::ButtonMouseDown(TMouseButton button, int, int) {
  ShowState(3);
  Pressed = true;
  // Any mouse button shows the pressed picture, but only the left one takes the capture.
  if (button == TMouseButton::Left) Capture = true;
}

void TGraphicButton::ButtonMouseUp(TMouseButton, int, int) {
  ShowState(1);
  Pressed = false;
  Capture = false;
}

void TGraphicButton::ButtonMouseMove(bool leftHeld, int x, int y) {
  if (Inside(x, y)) {
    Capture = true;
    ShowState(Pressed || leftHeld ? 3 : 2);
  } else if (Pressed && leftHeld) {
    ShowState(2);
  } else if (Pressed) {
    Pressed = false;
    ShowState(1);
  } else {
    Capture = false;
    ShowState(1);
  }
}

void TGraphicButton::ButtonClick() {
  auto backToNormal = [this] {
    Pressed = false;
    Capture = false;
    ShowState(1);
  };
  try {
    // A script error resets the button and passes on before ModalResult is touched.
    if (Parser && !SectionName.empty()) Parser->RunSection(SectionName);
  } catch (...) {
    backToNormal();
    throw;
  }
  if (Owner) Owner->ModalResult = ResultCode;
  backToNormal();
}
