// tlktool: the talk-table tool for add-on authors. Looks into tables, makes
// patch files from them and writes tables as the installer does.

#include <iostream>
#include <string>
#include <vector>

#include "app/ProgramVersion.h"
#include "tlktool/CommandLine.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "os/win32/WideText.h"
#endif

namespace {

// args: the command line in UTF-8, without the program's name.
int RunTlkTool(const std::vector<std::string>& args) {
  std::ios::sync_with_stdio(false);
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << ProgramVersionText("tlktool") << std::flush;
    return 0;
  }
  tlktool::TConsole console{std::cout, std::cerr};
  int status = tlktool::RunCommandLine(args, console);
  std::cout.flush();
  return status;
}

}  // namespace

#ifdef _WIN32
// As setup-console: wide arguments, UTF-8 output byte for byte (no CR added).
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(win32::Utf8FromWide(argv[i]));
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  UINT oldCodePage = ::GetConsoleOutputCP();
  bool console = oldCodePage != 0 && ::SetConsoleOutputCP(CP_UTF8);
  int status = RunTlkTool(args);
  std::cerr.flush();
  if (console) ::SetConsoleOutputCP(oldCodePage);
  return status;
}
#else
int main(int argc, char** argv) { return RunTlkTool(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
