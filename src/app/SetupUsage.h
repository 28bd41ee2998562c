#pragma once
// What the windowed installer answers to --help, on every platform (printed
// on Linux, a message box on Windows, which gives it no console).

#include <string>

inline std::string SetupUsage(const std::string& program) {
  return "Usage: " + program +
         " [ADDON-FOLDER]\n"
         "\n"
         "Installs a game add-on: runs the installation script Rules.txt of\n"
         "ADDON-FOLDER in a window. Without ADDON-FOLDER the current folder is used,\n"
         "or, when it holds no Rules.txt, the folder the setup program is in.\n"
         "\n"
         "  --help      this text\n"
         "  --version   the program's version\n"
         "\n"
         "setup-console runs the same script without a window (see setup-console --help).\n";
}
