#pragma once
// Where the running program's own file is: an add-on author puts the
// installer beside Rules.txt, and a file manager may start it from elsewhere.

#include <string>

namespace osys {

// The folder of the running program file (Windows-1250, with no separator at
// the end), or "" when the system does not tell. A name the code page cannot
// hold comes as fsys::ScriptNameOfNative gives it (or raises its error).
std::string ProgramFolder();

}  // namespace osys
