// setup: the windowed installer. Started in an add-on's folder, or given that
// folder as its first argument, it runs the add-on's Rules.txt and shows the
// window the script describes. The exit code is always 0 once it has started.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramStores.h"
#include "app/ProgramVersion.h"
#include "app/SetupUsage.h"
#include "base/CodePage.h"
#include "commands/ScriptCommands.h"
#include "desktop/fltk/FltkDesktop.h"
#include "engine/Startup.h"
#include "os/ProgramFile.h"
#include "os/SystemServices.h"
#include "ui/MainForm.h"


int main(int argc, char** argv) {
  // Answered before any window or display is needed.
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(SetupUsage("setup").c_str(), stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(ProgramVersionText("setup").c_str(), stdout);
    return 0;
  }

  TProgramStores stores;
  TRealSystemServices services;
  TFltkDesktop desktop;
  TMainForm form(desktop, ApplicationTitleFromProgram(argc > 0 ? argv[0] : "setup"));

  // The window stays hidden until [Init] has run; a QUIT in it ends the
  // program before the window is ever shown.
  std::vector<std::string> given;
  if (argc > 1) given.push_back(codepage::Utf8ToCp1250(argv[1]));
  if (form.HandleEvent([&] {
        std::vector<std::string> args = AddonStartArguments(given, given.empty() ? osys::ProgramFolder() : "");
        form.FormCreate(args, std::make_unique<TScriptCommands>(form, services));
      }))
    desktop.RunMainWindow(form);
  return 0;
}
