// setup.exe: the windowed installer on Windows. Started in an add-on's
// folder, or given that folder as its first argument, it runs the add-on's
// Rules.txt and shows the window the script describes; started elsewhere
// without one, it looks in its own folder. The exit code is always 0 once it
// has started.

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ProgramStores.h"
#include "app/ProgramVersion.h"
#include "app/SetupUsage.h"
#include "commands/ScriptCommands.h"
#include "desktop/win32/Win32Desktop.h"
#include "desktop/win32/Win32Dialogs.h"
#include "engine/Startup.h"
#include "os/FileSystem.h"
#include "os/ProgramFile.h"
#include "os/SystemServices.h"
#include "os/win32/WideText.h"
#include "ui/MainForm.h"

namespace {

// The program's arguments as the system splits its command line, in UTF-16;
// the first is the program's own name.
std::vector<std::wstring> ProgramArguments() {
  std::vector<std::wstring> args;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 0; i < count; ++i) args.emplace_back(wide[i]);
  ::LocalFree(wide);
  return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  const std::vector<std::wstring> args = ProgramArguments();
  const std::string title = ApplicationTitleFromProgram(args.empty() ? "setup" : win32::Narrow(args[0]));
  // A windowed program has no console: the answers come in a message box.
  if (args.size() > 1 && (args[1] == L"--help" || args[1] == L"-h" || args[1] == L"/?")) {
    win32ui::RunMessageBox(nullptr, title, SetupUsage("setup.exe"), win32ui::TMessageIcon::None);
    return 0;
  }
  if (args.size() > 1 && args[1] == L"--version") {
    win32ui::RunMessageBox(nullptr, title, ProgramVersionText("setup"), win32ui::TMessageIcon::None);
    return 0;
  }

  TProgramStores stores;
  TRealSystemServices services;
  win32ui::TWin32Desktop desktop;
  TMainForm form(desktop, title);

  // Only the first argument counts. The window stays hidden until [Init] has
  // run; a QUIT in it ends the program before the window is ever shown. A
  // folder whose name the scripts' code page cannot hold is named by its
  // short form, or stops here with an error that says so.
  if (form.HandleEvent([&] {
        std::vector<std::string> given;
        if (args.size() > 1) given.push_back(fsys::ScriptNameOfNative(win32::Utf8FromWide(args[1])));
        std::vector<std::string> start = AddonStartArguments(given, given.empty() ? osys::ProgramFolder() : "");
        form.FormCreate(start, std::make_unique<TScriptCommands>(form, services));
      }))
    desktop.RunMainWindow(form);
  return 0;
}
