#include "engine/CommandParser.h"
#include "engine/ScriptError.h"

// Placeholders until the registry commands land.
void TCommandParser::CmdRegSet(const std::string&) { throw ScriptError("REGSET is not built yet"); }
void TCommandParser::CmdRegWrite(const std::string&) { throw ScriptError("REGWRITE is not built yet"); }
void TCommandParser::CmdRegDeleteKey(const std::string&) { throw ScriptError("REGDELETEKEY is not built yet"); }
