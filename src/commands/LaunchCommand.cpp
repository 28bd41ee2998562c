#include "engine/CommandParser.h"
#include "engine/ScriptError.h"

// Placeholder until program launch lands.
void TCommandParser::CmdExec(const std::string&) { throw ScriptError("EXEC is not built yet"); }
