/*
 * Holds the main window's state and drives its script. FormCreate enters the add-on folder, reads
 * and decodes Rules.txt, builds the parser over Rules and Commands, runs [Init] and refreshes.
 * RefreshFromParams copies the reserved variables onto the window and then repaints, and
 * AskForFile refreshes after its dialog whether that succeeds or raises. HandleEvent turns what an
 * event raised into an error dialog or a quit.
 */
#include "ui/MainForm.h"

#include "base/ScriptError.h"
#include "base/Text.h"
#include "engine/CommandParser.h"
#include "engine/Startup.h"
#include "engine/StringParams.h"
#include "base/TextEncoding.h"
#include "os/FileSystem.h"
#include "ui/GraphicButton.h"

TMainForm::TMainForm(TDesktop& desktop, std::string applicationTitle)
    : desktop_(desktop), applicationTitle_(std::move(applicationTitle)) {
  MainInfo.Left = 10;
  MainInfo.Top = 40;
  MainInfo.Width = 100;
  MainInfo.Height = 50;
  MainInfo.Caption = "MainInfo";
  MainInfo.WordWrap = true;

  MainProgressbar.Left = 1;
  MainProgressbar.Top = 1;
  MainProgressbar.Width = 1;
  MainProgressbar.Height = 50;

  MainPath.Left = 10;
  MainPath.Top = 10;
  MainPath.Width = 75;
  MainPath.Height = 13;
  MainPath.Caption = "<GAME PATH>";
  MainPath.AutoSize = true;
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::FormCreate(const std::vector<std::string>& args, std::unique_ptr<TCommandSet> commands) {
  if (!args.empty()) {
    // The folder changes first so that the relative Rules.txt below is read from that folder.
    int code = fsys::SetCurrentDir(args[0]);
    // The known text first, then which folder it was: the player has to find it.
    if (code != 0)
      throw ScriptError(text::IOErrorText(code) + ". The add-on folder " + args[0] + " cannot be opened");
  }
  Rules = std::make_unique<TStringList>();
  std::string data;
  try {
    data = fsys::ReadWholeFile("Rules.txt");
  } catch (const ScriptError&) {
    throw ScriptError("Nemohu na\xE8\xEDst pravidla pro instalaci (soubor Rules.txt)");
  }
  // A script saved as UTF-8 or UTF-16 is converted whole before any line runs.
  *Rules = SplitLines(DecodeTextFile(std::move(data), "Rules.txt").Text);
  Commands = std::move(commands);
  Parser = std::make_unique<TCommandParser>(*Rules, *Commands, Observer());
  Parser->RunSection("Init");
  RefreshFromParams();
}

void TMainForm::FormDestroy() {
  // Buttons hold the parser; they go first.
  Buttons.clear();
  // The parser was built over *Rules and *Commands, so it goes before them; calling FormDestroy
  // again finds everything already empty.
  Parser.reset();
  Commands.reset();
  Rules.reset();
}

void TMainForm::RefreshFromParams() {
  TStringParams& params = GlobalParams();
  std::string title = params.GetParam("_TITLE", "No Title");
  std::string path = params.GetParam("_TARGETPATH", "C:\\");
  // All five lookups happen before anything is set. If SetBackground or StrToInt raises, the steps
  // before it stay done and the repaint is skipped.
  std::string info = text::ReplaceAll(params.GetParam("_INFO", " "), "\\n", "\r\n");
  std::string image = params.GetParam("_IMAGE", " ");
  std::string progress = params.GetParam("_PROGRESS", "0");

  Caption = TCommandParser::Expand(title);
  MainPath.Caption = TCommandParser::Expand(path);
  MainInfo.Caption = TCommandParser::Expand(info);
  // The default " " trims to empty, so without _IMAGE the background is left as it is.
  if (!text::Trim(image).empty()) SetBackground(TCommandParser::Expand(image));
  MainProgressbar.Width = text::StrToInt(progress);
  desktop_.RepaintNow(*this);
}

void TMainForm::SetBackground(const std::string& fileName) {
  // The names compare as plain strings: "BG.BMP" or ".\bg.bmp" counts as a new name and is loaded,
  // while a file rewritten under the same name is not read again.
  if (fileName == BackgroundFile) return;
  // The old picture is gone even when the new one fails to load.
  Background = std::make_shared<const TPicture>();
  Background = TPicture::LoadFromFile(fileName);
  // If LoadFromFile raises, the name and the window size keep their old values and Background
  // stays the empty picture set above.
  BackgroundFile = fileName;
  Width = Background->Width();
  Height = Background->Height();
}

std::string TMainForm::AskForFile(const std::string& filter) {
  std::string result;
  try {
    std::string initialDir = GlobalParams().GetParam("_TARGETPATH", "");
    std::string chosen;
    if (desktop_.AskForFile(initialDir, filter, chosen)) result = chosen;
  } catch (...) {
    RefreshFromParams();
    throw;
  }
  RefreshFromParams();
  return result;
}

std::string FolderOfChosenFile(const std::string& chosen) {
  // The platform's own separator counts like "\".
  size_t cut = chosen.find_last_of("\\:/");
  std::string folder = cut == std::string::npos ? std::string() : chosen.substr(0, cut + 1);
  auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
  // A trailing separator is dropped unless it follows ':' or another separator, and one is added
  // back below. So "C:\Games\BG\" becomes "C:\Games\BG" and then gets its separator back, "C:\"
  // keeps its own, "C:" becomes "C:\", and an empty folder becomes "\".
  if (folder.size() > 1 && isSeparator(folder.back())) {
    char before = folder[folder.size() - 2];
    if (before != ':' && !isSeparator(before)) folder.pop_back();
  }
  if (folder.empty() || !isSeparator(folder.back())) {
    // A native name keeps native separators; a Windows name gets "\".
    bool native = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
    folder += native ? '/' : '\\';
  }
  return folder;
}

std::string TMainForm::AskForFolder(const std::string& filter) { return FolderOfChosenFile(AskForFile(filter)); }

void TMainForm::ShowMessage(const std::string& text) { desktop_.ShowMessage(applicationTitle_, text); }

bool TMainForm::HandleEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const ScriptError& e) {
    desktop_.ShowError(applicationTitle_, ErrorDisplayText(e.Message()));
  } catch (const QuitRequest&) {
    return false;
  } catch (const std::exception& e) {
    desktop_.ShowError(applicationTitle_, ErrorDisplayText(e.what()));
  }
  return true;
}

TGraphicButton& TMainForm::AddButton() {
  // Each button is owned through a unique_ptr, so the returned reference stays valid as the vector
  // grows.
  Buttons.push_back(std::make_unique<TGraphicButton>(this));
  return *Buttons.back();
}
