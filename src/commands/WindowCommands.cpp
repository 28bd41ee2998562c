// The commands that arrange the main window's controls, ask for a folder or a
// file, and put image buttons on the window.

#include <array>
#include <exception>

#include "base/ScriptError.h"
#include "base/Text.h"
#include "commands/ScriptCommands.h"
#include "engine/StringParams.h"
#include "ui/GraphicButton.h"
#include "ui/MainForm.h"

namespace {

// The layout commands read their arguments one at a time and apply each at
// once, so an error leaves the arguments before it in effect.
class TLayoutArguments {
 public:
  explicit TLayoutArguments(const std::string& rest) : rest_(rest) {}

  // An empty argument or a single "-" keeps the property as it is.
  static bool Keeps(const std::string& argument) { return argument.empty() || argument == "-"; }

  std::string NextWord() { return TCommandParser::Expand(TCommandParser::NextWord(rest_)); }
  // Everything after the last word, blanks kept.
  std::string Rest() { return TCommandParser::Expand(rest_); }

  void Number(int& property) {
    std::string word = NextWord();
    if (!Keeps(word)) property = text::StrToInt(word);
  }

  // Font word, colour and font name, the last three arguments of both label commands.
  void Font(TFontModel& font) {
    std::string word = NextWord();
    if (!Keeps(word)) ApplyFontWord(word, font);
    std::string colour = NextWord();
    if (!Keeps(colour)) font.Color = text::StrToInt(colour);
    std::string name = Rest();
    if (!Keeps(name)) font.Name = name;
  }

 private:
  // Style letters B, I, U, S (any case, any order, repeats allowed) add
  // styles; what follows them is the size in points. Styles are only ever
  // added. A word of style letters alone keeps the size.
  static void ApplyFontWord(const std::string& word, TFontModel& font) {
    size_t i = 0;
    for (; i < word.size(); ++i) {
      switch (text::UpperCp1250Char(word[i])) {
        case 'B': font.Bold = true; continue;
        case 'I': font.Italic = true; continue;
        case 'U': font.Underline = true; continue;
        case 'S': font.StrikeOut = true; continue;
      }
      break;
    }
    if (i < word.size()) font.Size = text::StrToInt(word.substr(i));
  }

  std::string rest_;
};

void ApplyLabelArguments(TLayoutArguments& args, TLabelModel& label, bool sized) {
  args.Number(label.Left);
  args.Number(label.Top);
  if (sized) {
    args.Number(label.Width);
    args.Number(label.Height);
  }
  args.Font(label.Font);
}

// A BUTTON coordinate: whatever goes wrong with it gives the one message.
int Coordinate(std::string& rest, const char* message) {
  try {
    return text::StrToInt(TCommandParser::Expand(TCommandParser::NextWord(rest)));
  } catch (const std::exception&) {
    throw ScriptError(message);
  }
}

}  // namespace

void TScriptCommands::CmdSetProgressBar(const std::string& Rest) {
  TImageModel& bar = Form().MainProgressbar;
  TLayoutArguments args(Rest);
  args.Number(bar.Left);
  args.Number(bar.Top);
  std::string file = args.Rest();
  if (TLayoutArguments::Keeps(file)) return;
  // Loaded first: a picture that fails leaves the bar as it was.
  auto picture = TPicture::LoadFromFile(file);
  bar.Picture = picture;
  bar.Height = picture->Height();
  // The width stays the value of _PROGRESS, which uncovers the picture from the left.
}

void TScriptCommands::CmdSetInfoParams(const std::string& Rest) {
  TLayoutArguments args(Rest);
  ApplyLabelArguments(args, Form().MainInfo, true);
}

void TScriptCommands::CmdSetPathParams(const std::string& Rest) {
  TLayoutArguments args(Rest);
  ApplyLabelArguments(args, Form().MainPath, false);
}

void TScriptCommands::CmdGetPath(const std::string& Rest) {
  std::string filter = Rest;
  std::string name = Expand(NextWord(filter));
  // The filter goes to the dialog as written: neither expanded nor trimmed.
  std::string folder = Form().AskForFolder(filter);
  GlobalParams().SetParam(name, folder);
  if (!name.empty() && name[0] == '_') Form().RefreshFromParams();
}

void TScriptCommands::CmdGetFilePath(const std::string& Rest) {
  std::string filter = Rest;
  std::string name = Expand(NextWord(filter));
  // A reserved variable stored here shows only at the next refresh.
  GlobalParams().SetParam(name, Form().AskForFile(filter));
}

void TScriptCommands::CmdButton(const std::string& Rest) {
  std::string rest = Rest;
  int left = Coordinate(rest, "Neplatna souradnice X pro umisteni obrazku");
  int top = Coordinate(rest, "Neplatna souradnice Y pro umisteni obrazku");
  std::array<std::string, 4> pictures;  // normal, hovered, pressed, spare
  for (std::string& picture : pictures) picture = Expand(NextWord(rest));

  TGraphicButton& button = Form().AddButton();
  button.Left = left;
  button.Top = top;
  // A picture that fails to load leaves the button on the window without a
  // picture, so it can be neither seen nor clicked.
  for (size_t slot = 0; slot < pictures.size(); ++slot)
    if (!pictures[slot].empty()) button.LoadStateImage(static_cast<int>(slot) + 1, pictures[slot]);
  button.ShowState(1);
  // Even a rest of blanks names a section (an empty name, which runs nothing).
  if (!rest.empty()) button.SetAction(&Parser(), Expand(NextWord(rest)));
}
