#pragma once
// tlktool's command line: picks the subcommand, reads its options and runs it.

#include <string>
#include <vector>

#include "tlktool/Subcommands.h"

namespace tlktool {

// args: the words after the program name, as given (UTF-8). Returns the exit
// status: 0 done, 1 failed, 2 a bad command line.
int RunCommandLine(const std::vector<std::string>& args, TConsole& console);

}  // namespace tlktool
