// setup: the windowed installer. Started in an add-on's folder, or given that
// folder as its first argument, it runs the add-on's Rules.txt and shows the
// window the script describes. The exit code is always 0 once it has started.

#include <memory>
#include <string>
#include <vector>

#include "app/ProgramStores.h"
#include "base/CodePage.h"
#include "commands/ScriptCommands.h"
#include "desktop/fltk/FltkDesktop.h"
#include "engine/Startup.h"
#include "os/SystemServices.h"
#include "ui/MainForm.h"

int main(int argc, char** argv) {
  CreateProgramStores();
  TRealSystemServices services;
  TFltkDesktop desktop;
  TMainForm form(desktop, ApplicationTitleFromProgram(argc > 0 ? argv[0] : "setup"));

  // Only the first argument counts. The window stays hidden until [Init] has
  // run; a QUIT in it ends the program before the window is ever shown.
  std::vector<std::string> args;
  if (argc > 1) args.push_back(codepage::Utf8ToCp1250(argv[1]));
  if (form.HandleEvent([&] { form.FormCreate(args, std::make_unique<TScriptCommands>(form, services)); }))
    desktop.RunMainWindow(form);
  return 0;
}
