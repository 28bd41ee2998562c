/*
 * Each of these commands throws a ScriptError that names the command, so a script using one stops
 * at that line with the error.
 */
#include "engine/CommandParser.h"
#include "engine/ScriptError.h"

// Placeholders until the window commands land.
void TCommandParser::CmdButton(const std::string&) { throw ScriptError("BUTTON is not built yet"); }
void TCommandParser::CmdSetProgressBar(const std::string&) { throw ScriptError("SETPROGRESSBAR is not built yet"); }
void TCommandParser::CmdSetInfoParams(const std::string&) { throw ScriptError("SETINFOPARAMS is not built yet"); }
void TCommandParser::CmdSetPathParams(const std::string&) { throw ScriptError("SETPATHPARAMS is not built yet"); }
void TCommandParser::CmdGetPath(const std::string&) { throw ScriptError("GETPATH is not built yet"); }
void TCommandParser::CmdGetFilePath(const std::string&) { throw ScriptError("GETFILEPATH is not built yet"); }
