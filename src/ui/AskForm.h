#pragma once
// The ask dialog as plain state: a modal form with edit boxes tied to variable
// names, standard or image OK/Cancel buttons and an optional background
// picture. ASK4VARS builds one, a desktop shows it, and it lives for that one
// command. A view draws the background first, then the image buttons, then
// the edit boxes and push buttons over them (windowed controls always lie
// above picture controls), each group in creation order.

#include <memory>
#include <string>
#include <vector>

#include "picture/Picture.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/GraphicButton.h"

// A single-line edit box. Its height always fits its font, whatever the
// script asked for.
struct TEditModel {
  static constexpr int kDefaultWidth = 121;
  static constexpr int kFittedHeight = 21;
  int Left = 0;
  int Top = 0;
  int Width = kDefaultWidth;
  int Height = kFittedHeight;
  std::string Text;  // Windows-1250
};

// One box and the variable it asks for, the name as written on the line.
struct TAskBox {
  std::string VariableName;
  TEditModel Edit;
};

// A standard push button; a click closes the dialog with ModalResult.
struct TPushButtonModel {
  static constexpr int kDefaultWidth = 75;
  static constexpr int kDefaultHeight = 25;
  std::string Caption;  // "&" marks the access key
  int Left = 0;
  int Top = 0;
  int Width = kDefaultWidth;
  int Height = kDefaultHeight;
  int ModalResult = 0;
};

class TMyAskForm : public TFormBase {
 public:
  TMyAskForm() = default;
  TMyAskForm(const TMyAskForm&) = delete;
  TMyAskForm& operator=(const TMyAskForm&) = delete;

  // Loads the picture anew every time (no file name is kept) and sizes the
  // dialog to it. A failed load raises and leaves no background.
  void SetBackground(const std::string& fileName);

  TAskBox& AddBox(const std::string& variableName);
  TPushButtonModel& AddPushButton(const std::string& caption, int left, int top, int modalResult);
  // An image button owned by the dialog; a click sets the dialog's ModalResult.
  TGraphicButton& AddImageButton();

  std::string Caption;  // the title; empty
  // Outer position and size on the screen. With a border the client area is
  // smaller by the title bar and frame; without one both are equal.
  int Left = 192;
  int Top = 107;
  int Width = 544;
  int Height = 375;
  bool HasBorder = true;  // title bar with close box, not resizable
  int32_t Color = kColorButtonFace;
  TFontModel Font;  // used by the boxes and push buttons
  std::shared_ptr<const TPicture> Background;  // drawn at (0, 0); absent until loaded

  std::vector<TAskBox> Boxes;  // in order of appearance
  std::vector<TPushButtonModel> PushButtons;
  std::vector<std::unique_ptr<TGraphicButton>> ImageButtons;
};
