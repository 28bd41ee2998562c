#include "engine/CommandParser.h"

#include "engine/ScriptError.h"
#include "engine/StringParams.h"
#include "engine/Text.h"
#include "window/MainForm.h"

namespace {

using Handler = void (TCommandParser::*)(const std::string&);

struct CommandEntry {
  const char* word;
  Handler handler;
};

// The one dispatch table: command word (upper case) and its handler.
const CommandEntry kCommands[] = {
    {"ERROR", &TCommandParser::CmdError},
    {"MESSAGE", &TCommandParser::CmdMessage},
    {"QUIT", &TCommandParser::CmdQuit},
    {"TEST", &TCommandParser::CmdTest},
    {"MKDIR", &TCommandParser::CmdMkDir},
    {"RMDIR", &TCommandParser::CmdRmDir},
    {"CP", &TCommandParser::CmdCp},
    {"RM", &TCommandParser::CmdRm},
    {"MV", &TCommandParser::CmdMv},
    {"SET", &TCommandParser::CmdSet},
    {"REGSET", &TCommandParser::CmdRegSet},
    {"EXEC", &TCommandParser::CmdExec},
    {"DOSECTION", &TCommandParser::CmdDoSection},
    {"REGWRITE", &TCommandParser::CmdRegWrite},
    {"REGDELETEKEY", &TCommandParser::CmdRegDeleteKey},
    {"PATCH2TLK", &TCommandParser::CmdPatch2Tlk},
    {"BUTTON", &TCommandParser::CmdButton},
    {"SETPROGRESSBAR", &TCommandParser::CmdSetProgressBar},
    {"SETINFOPARAMS", &TCommandParser::CmdSetInfoParams},
    {"SETPATHPARAMS", &TCommandParser::CmdSetPathParams},
    {"GETPATH", &TCommandParser::CmdGetPath},
    {"GETFILEPATH", &TCommandParser::CmdGetFilePath},
    {"FOREACH", &TCommandParser::CmdForeach},
    {"CD", &TCommandParser::CmdCd},
    {"ASK4VARS", &TCommandParser::CmdAsk4Vars},
    {"GETFILEDATE", &TCommandParser::CmdGetFileDate},
    {"SETFILEDATE", &TCommandParser::CmdSetFileDate},
};

// Keeps the nesting depth right however a section run ends.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

TCommandParser::TCommandParser(const TStringList& lines, TMainForm& form) : Lines(lines), form_(form) {
  GlobalParams().SetParam("_CMD_PARAMS", "");
}

std::string TCommandParser::ExtractWord(std::string& Text, const std::string& Delimiters) {
  size_t start = 0;
  while (start < Text.size() && text::IsBlankOrControl(Text[start])) ++start;
  size_t cut = Text.find_first_of(Delimiters, start);
  std::string word;
  if (cut == std::string::npos) {
    word = Text.substr(start);
    Text.clear();
  } else {
    word = Text.substr(start, cut - start);
    Text.erase(0, cut + 1);
  }
  return word;
}

std::string TCommandParser::Expand(const std::string& Text) { return GlobalParams().ExpandParams(Text); }

bool TCommandParser::IsCommandWord(const std::string& Word) {
  std::string upper = text::UpperAscii(Word);
  for (const CommandEntry& command : kCommands)
    if (upper == command.word) return true;
  return false;
}

void TCommandParser::RunSection(const std::string& Name) {
  int header = IndexOfText(Lines, "[" + Name + "]");
  if (header < 0) throw ScriptError("Sekce " + Name + " neexistuje");
  // Sections that run each other without end would exhaust the stack.
  if (depth_ >= kMaxSectionDepth)
    throw ScriptError(text::Format("Prilis mnoho vnorenych sekci (vice nez %d)", kMaxSectionDepth));
  DepthGuard guard(depth_);
  TScriptObserver& observer = form_.Observer();
  observer.SectionEntered(Name);
  for (size_t i = static_cast<size_t>(header) + 1; i < Lines.size(); ++i) {
    CurrentLine = static_cast<int>(i) + 1;
    const std::string& line = Lines[i];
    try {
      size_t first = 0;
      while (first < line.size() && text::IsBlankOrControl(line[first])) ++first;
      if (first < line.size() && line[first] == '[') break;
      observer.LineStarting(Name, CurrentLine, line);
      ExecuteCommand(line);
    } catch (const ScriptError& e) {
      throw ScriptError(text::Format("Chyba na radku %d - ", CurrentLine) + e.Message());
    } catch (const std::exception& e) {
      // A failure of the run-time library (out of memory, say) is reported like any other.
      throw ScriptError(text::Format("Chyba na radku %d - ", CurrentLine) + e.what());
    }
  }
  observer.SectionLeft(Name);
}

void TCommandParser::ExecuteCommand(const std::string& Line) {
  std::string rest = Line;
  std::string word = Expand(NextWord(rest));
  std::string trimmed = text::Trim(word);
  if (trimmed.empty() || word[0] == '#') return;
  std::string upper = text::UpperAscii(word);
  for (const CommandEntry& command : kCommands) {
    if (upper == command.word) {
      (this->*command.handler)(rest);
      return;
    }
  }
  throw ScriptError("Neplatny prikaz: " + word);
}
