// ASK4VARS: asks for several variables at once in a modal dialog described
// by the rest of the line.

#include "base/Text.h"
#include "commands/ScriptCommands.h"
#include "engine/StringParams.h"
#include "ui/AskForm.h"
#include "ui/MainForm.h"

namespace {

// What the line has said so far about the boxes still to come and the
// dialog's final size.
struct TAskLayout {
  int editX = 0;
  int editY = 0;
  int editW = 0;  // 0: the box keeps its default width
  int editH = 0;  // read, but a box always fits its height to its font
  int dialogWidth = 0;
  int dialogHeight = 0;  // 0: 50
  bool okGiven = false;
  bool cancelGiven = false;
};

// The standard buttons sit this far above the dialog's bottom edge.
constexpr int kButtonRowOffset = 50;
constexpr int kCancelButtonLeft = 100;

}  // namespace

void TScriptCommands::CmdAsk4Vars(const std::string& Rest) {
  std::string rest = Rest;
  auto nextWord = [&rest] { return Expand(NextWord(rest)); };
  auto nextNumber = [&nextWord] { return text::StrToInt(nextWord()); };

  TMyAskForm dialog;
  TAskLayout layout;
  layout.dialogWidth = Form().Width / 2;

  // An image OK or Cancel button: x y and all four picture words, empty
  // ones included.
  auto addImageButton = [&](int resultCode) {
    TGraphicButton& button = dialog.AddImageButton();
    button.ResultCode = resultCode;
    button.Left = nextNumber();
    button.Top = nextNumber();
    for (int slot = 1; slot <= 4; ++slot) button.LoadStateImage(slot, nextWord());
    button.ShowState(1);
  };

  // Blanks at the end of the line still make one more, empty, word.
  while (!rest.empty()) {
    std::string word = nextWord();
    std::string item = text::UpperAscii(word);
    if (item == "X") {
      layout.editX = nextNumber();
    } else if (item == "Y") {
      layout.editY = nextNumber();
    } else if (item == "W") {
      layout.editW = nextNumber();
    } else if (item == "H") {
      layout.editH = nextNumber();
    } else if (item == "WINX") {
      dialog.Left = nextNumber() + Form().Left;
    } else if (item == "WINY") {
      dialog.Top = nextNumber() + Form().Top;
    } else if (item == "WINWIDTH") {
      dialog.Width = nextNumber();
      layout.dialogWidth = dialog.Width;
    } else if (item == "WINHEIGHT") {
      dialog.Height = nextNumber();
      layout.dialogHeight = dialog.Height;
    } else if (item == "OKBUTTON") {
      addImageButton(1);
      layout.okGiven = true;
    } else if (item == "CANCELBUTTON") {
      addImageButton(2);
      layout.cancelGiven = true;
    } else if (item == "BACKGROUND") {
      dialog.HasBorder = false;
      dialog.SetBackground(nextWord());
      layout.dialogWidth = dialog.Width;
      layout.dialogHeight = dialog.Height;
    } else {
      TAskBox& box = dialog.AddBox(word);
      box.Edit.Left = layout.editX;
      box.Edit.Top = layout.editY;
      if (layout.editW != 0) box.Edit.Width = layout.editW;
      // A variable that does not exist offers its own name; the empty name
      // has no default and raises the store's error.
      box.Edit.Text = GlobalParams().GetParam(word, word);
    }
  }

  if (layout.dialogHeight == 0) layout.dialogHeight = 50;
  if (layout.dialogWidth == 0) layout.dialogWidth = 50;
  const int buttonTop = layout.dialogHeight - kButtonRowOffset;
  if (!layout.okGiven) dialog.AddPushButton("&OK", 0, buttonTop, 1);
  if (!layout.cancelGiven) dialog.AddPushButton("&Cancel", kCancelButtonLeft, buttonTop, 2);
  dialog.Width = layout.dialogWidth;
  dialog.Height = layout.dialogHeight;

  if (Form().Desktop().ShowAskDialog(dialog) != 1) return;
  // Stored in order, so a name asked twice keeps its later box's text. An
  // undefined variable typed into a box stops here; earlier boxes stay stored.
  for (const TAskBox& box : dialog.Boxes) GlobalParams().SetParam(box.VariableName, box.Edit.Text);
}
