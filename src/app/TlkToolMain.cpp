// tlktool: the talk-table tool for add-on authors. Looks into tables, makes
// patch files from them and writes tables as the installer does.

#include <iostream>
#include <string>
#include <vector>

#include "tlktool/CommandLine.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  tlktool::TConsole console{std::cout, std::cerr};
  int status = tlktool::RunCommandLine(args, console);
  std::cout.flush();
  return status;
}
