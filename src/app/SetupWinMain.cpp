// setup.exe: the windowed installer on Windows. Started in an add-on's
// folder, or given that folder as its first argument, it runs the add-on's
// Rules.txt and shows the window the script describes. The exit code is
// always 0 once it has started.

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ProgramStores.h"
#include "commands/ScriptCommands.h"
#include "desktop/win32/ScreenText.h"
#include "desktop/win32/Win32Desktop.h"
#include "engine/Startup.h"
#include "os/SystemServices.h"
#include "ui/MainForm.h"

namespace {

// The program's arguments as the system splits its command line; the first
// is the program's own name.
std::vector<std::string> ProgramArguments() {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 0; i < count; ++i) args.push_back(win32ui::Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  const std::vector<std::string> args = ProgramArguments();
  TProgramStores stores;
  TRealSystemServices services;
  win32ui::TWin32Desktop desktop;
  TMainForm form(desktop, ApplicationTitleFromProgram(args.empty() ? "setup" : args[0]));

  // Only the first argument counts. The window stays hidden until [Init] has
  // run; a QUIT in it ends the program before the window is ever shown.
  std::vector<std::string> formArgs;
  if (args.size() > 1) formArgs.push_back(args[1]);
  if (form.HandleEvent([&] { form.FormCreate(formArgs, std::make_unique<TScriptCommands>(form, services)); }))
    desktop.RunMainWindow(form);
  return 0;
}
