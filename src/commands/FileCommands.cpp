#include "engine/CommandParser.h"
#include "engine/ScriptError.h"

// Placeholders until the file commands land.
void TCommandParser::CmdMkDir(const std::string&) { throw ScriptError("MKDIR is not built yet"); }
void TCommandParser::CmdRmDir(const std::string&) { throw ScriptError("RMDIR is not built yet"); }
void TCommandParser::CmdCp(const std::string&) { throw ScriptError("CP is not built yet"); }
void TCommandParser::CmdRm(const std::string&) { throw ScriptError("RM is not built yet"); }
void TCommandParser::CmdMv(const std::string&) { throw ScriptError("MV is not built yet"); }
void TCommandParser::CmdCd(const std::string&) { throw ScriptError("CD is not built yet"); }
void TCommandParser::CmdGetFileDate(const std::string&) { throw ScriptError("GETFILEDATE is not built yet"); }
void TCommandParser::CmdSetFileDate(const std::string&) { throw ScriptError("SETFILEDATE is not built yet"); }
