/*
 * Fills the ask dialog's state: each Add call appends to its own list and returns a reference to
 * the new element.
 */
#include "ui/AskForm.h"

void TMyAskForm::SetBackground(const std::string& fileName) {
  // The old picture is gone even when the new one fails to load.
  Background = std::make_shared<const TPicture>();
  Background = TPicture::LoadFromFile(fileName);
  Width = Background->Width();
  Height = Background->Height();
}

TAskBox& TMyAskForm::AddBox(const std::string& variableName) {
  Boxes.push_back(TAskBox{variableName, TEditModel()});
  // The reference lasts only until the next AddBox, as push_back may move the elements; the same
  // holds for AddPushButton.
  return Boxes.back();
}

TPushButtonModel& TMyAskForm::AddPushButton(const std::string& caption, int left, int top, int modalResult) {
  TPushButtonModel button;
  button.Caption = caption;
  button.Left = left;
  button.Top = top;
  button.ModalResult = modalResult;
  PushButtons.push_back(button);
  return PushButtons.back();
}

TGraphicButton& TMyAskForm::AddImageButton() {
  // Kept behind unique_ptr, so a returned reference stays valid as more buttons are added; the
  // dialog becomes the button's owner.
  ImageButtons.push_back(std::make_unique<TGraphicButton>(this));
  return *ImageButtons.back();
}
