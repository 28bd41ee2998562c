#include "engine/CommandParser.h"
#include "engine/ScriptError.h"

// Placeholder until the talk-table writer lands.
void TCommandParser::CmdPatch2Tlk(const std::string&) { throw ScriptError("PATCH2TLK is not built yet"); }
