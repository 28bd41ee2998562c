#pragma once
// The installer's main window as plain state: title, labels, progress bar,
// background and image buttons. It reads the reserved variables whenever
// RefreshFromParams runs; a view (FLTK, or none in the headless runner)
// draws it and feeds mouse events to its buttons.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/StringList.h"
#include "engine/ScriptObserver.h"
#include "ui/Controls.h"
#include "ui/Desktop.h"
#include "ui/Form.h"

class TCommandParser;
class TCommandSet;
class TGraphicButton;

class TMainForm : public TFormBase {
 public:
  TMainForm(TDesktop& desktop, std::string applicationTitle);
  ~TMainForm() override;

  // Start-up: directory of argument 1 (args exclude the program's name),
  // Rules.txt, the parser running the given commands, [Init], the first
  // refresh. Raises on failure.
  void FormCreate(const std::vector<std::string>& args, std::unique_ptr<TCommandSet> commands);
  void FormDestroy();

  void RefreshFromParams();
  void SetBackground(const std::string& fileName);
  std::string AskForFile(const std::string& filter);
  std::string AskForFolder(const std::string& filter);

  // The message dialog of MESSAGE, QUIT and MV: application title as caption.
  void ShowMessage(const std::string& text);
  // Runs the handling of one window event. A script error goes to the error
  // display and the program goes on; returns false when the script asked to
  // quit (the caller then ends the program with exit code 0).
  bool HandleEvent(const std::function<void()>& handler);

  // A new image button, over every control created before it.
  TGraphicButton& AddButton();

  TDesktop& Desktop() { return desktop_; }
  // Who watches the run (a tracing tool); nobody unless set. Set it before
  // FormCreate: the parser FormCreate makes takes the observer of that moment.
  TScriptObserver& Observer() { return observer_ ? *observer_ : TScriptObserver::Nobody(); }
  void SetObserver(TScriptObserver* observer) { observer_ = observer; }
  const std::string& ApplicationTitle() const { return applicationTitle_; }

  // ---- state the view draws
  std::string Caption = "Instalova\xE8";  // "Instalovač"
  // Screen position: the design position until the view centres the window
  // when it is first shown (so an ask dialog during [Init] is placed from it).
  int Left = 526;
  int Top = 356;
  int Width = 123;  // no border: window size equals client size
  int Height = 90;
  int32_t Color = kColorButtonFace;
  TLabelModel MainInfo;
  TImageModel MainProgressbar;
  TLabelModel MainPath;
  std::string BackgroundFile;
  std::shared_ptr<const TPicture> Background;  // absent until the first load
  std::vector<std::unique_ptr<TGraphicButton>> Buttons;

  std::unique_ptr<TStringList> Rules;
  std::unique_ptr<TCommandSet> Commands;
  std::unique_ptr<TCommandParser> Parser;

 private:
  TDesktop& desktop_;
  std::string applicationTitle_;
  TScriptObserver* observer_ = nullptr;
};

// The two derived folder rules of AskForFolder, apart for testing.
std::string FolderOfChosenFile(const std::string& chosen);
