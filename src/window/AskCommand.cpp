#include "engine/CommandParser.h"
#include "engine/ScriptError.h"

// Placeholder until the ask dialog lands.
void TCommandParser::CmdAsk4Vars(const std::string&) { throw ScriptError("ASK4VARS is not built yet"); }
