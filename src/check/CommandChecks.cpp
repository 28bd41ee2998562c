// The checks of single command lines: each command's arguments, cut exactly
// as the command cuts them.

#include <functional>
#include <string>

#include "check/CheckContext.h"
#include "commands/ScriptCommands.h"
#include "engine/CommandParser.h"
#include "base/Text.h"
#include "os/FileSystem.h"

namespace {

using Parser = TCommandParser;

// A word as a script author sees it: tabs and other invisible characters named.
std::string Visible(const std::string& word) {
  std::string shown;
  for (char c : word) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\t')
      shown += "<tab>";
    else if (u == 0xA0)
      shown += "<no-break space>";
    else if (u < 32 || u == 127)
      shown += text::Format("<%02X>", u);
    else
      shown += c;
  }
  return shown;
}

void UnknownCommand(TCheckContext& c, const std::string& word) {
  size_t cut = 0;
  while (cut < word.size() && static_cast<unsigned char>(word[cut]) > 32 && static_cast<unsigned char>(word[cut]) != 0xA0 &&
         word[cut] != 127)
    ++cut;
  std::string text = "unknown command word \"" + Visible(word) + "\"";
  if (cut < word.size())
    text += TScriptCommands::IsCommandWord(word.substr(0, cut))
                ? ": only a blank separates a command word from its arguments, not a tab or another invisible character"
                : ": it holds a tab or another invisible character";
  c.Report(TSeverity::Error, text);
}

const std::string kBlankNameHint = " (a name with blanks must come from a variable: SET it, then use ${NAME})";

// Argument kinds of the commands whose words are checked one by one. The
// letters stand for one word each, in order:
//   w any word            N number          n number, "" or "-" keeps
//   f font word           p picture         s file of the add-on
//   m file of the add-on (warning: an earlier line may create it)
//   v names a variable it sets (expanded)   u names a variable it reads
//   x names a section
//   . the command reads no further word
// and for the rest of the line:
//   R anything   X names a section   I picture, "" or "-" keeps
struct TShape {
  const char* word;
  const char* arguments;
};

const TShape kShapes[] = {
    {"ERROR", "R"},      {"MESSAGE", "R"},     {"QUIT", "R"},        {"MKDIR", "R"},
    {"RMDIR", "R"},      {"RM", "R"},          {"CD", "R"},          {"EXEC", "R"},
    {"REGDELETEKEY", "R"}, {"REGWRITE", "wR"}, {"REGSET", "vR"},     {"CP", "sw."},
    {"MV", "mw."},       {"GETPATH", "vR"},    {"GETFILEPATH", "vR"}, {"GETFILEDATE", "vw."},
    {"SETFILEDATE", "uw."}, {"DOSECTION", "X"}, {"BUTTON", "NNppppx."}, {"SETPROGRESSBAR", "nnI"},
    {"SETINFOPARAMS", "nnnnfnR"}, {"SETPATHPARAMS", "nnfnR"},
};

void CheckShape(TCheckContext& c, const std::string& command, const char* arguments, std::string rest) {
  for (const char* kind = arguments; *kind; ++kind) {
    switch (*kind) {
      case 'R': return;
      case 'X': c.NeedSection(rest, command + " runs"); return;
      case 'I': {
        std::string picture = rest;
        if (!TCheckContext::Keeps(picture)) c.NeedPicture(picture, command);
        return;
      }
      case '.': {
        bool names = command == "CP" || command == "MV" || command == "GETFILEDATE" || command == "SETFILEDATE";
        c.NoMoreWords(rest, command, names ? kBlankNameHint : "");
        return;
      }
    }
    // Blanks at the end of BUTTON's line still name a section: the empty one, which runs nothing.
    if (*kind == 'x' && rest.empty()) return;
    std::string word = Parser::NextWord(rest);
    switch (*kind) {
      case 'N': c.NeedNumber(word, command, false); break;
      case 'n': c.NeedNumber(word, command, true); break;
      case 'f': c.NeedFontWord(word, command); break;
      case 'p': c.NeedPicture(word, command); break;
      case 's': c.NeedSourceFile(word, command, TSeverity::Error); break;
      case 'm': c.NeedSourceFile(word, command, TSeverity::Warning); break;
      case 'v': c.SetsVariable(word, true); break;
      case 'u': c.NeedVariable(word); break;
      case 'x':
        if (!word.empty()) c.NeedSection(word, "BUTTON runs");
        break;
      default: break;
    }
  }
}

void CheckSet(TCheckContext& c, std::string rest) {
  // SET takes its name as written: it is never expanded.
  std::string name = text::UpperAscii(Parser::NextWord(rest));
  c.SetsVariable(name, false);
  std::string value = text::Trim(rest);
  if (name == "_PROGRESS" || name == "_TLK_PROGRESS_POINTS") c.NeedNumber(value, "SET " + name, false);
  if (name == "_IMAGE") c.NeedPicture(value, "SET _IMAGE");
}

void CheckTest(TCheckContext& c, std::string rest) {
  std::string path = Parser::NextWord(rest);
  if (path == "!") Parser::NextWord(rest);
  CheckCommandLine(c, rest);
}

void CheckForeach(TCheckContext& c, std::string rest) {
  c.SetsVariable(Parser::NextWord(rest), true);
  if (text::UpperAscii(Parser::NextWord(rest)) != "IN") {
    c.Report(TSeverity::Error, "FOREACH: the keyword IN must follow the variable's name");
    return;
  }
  for (;;) {
    std::string item = Parser::NextWord(rest);
    if (text::UpperAscii(item) == "DO") break;
    if (item.empty()) {
      c.Report(TSeverity::Error, "FOREACH: the keyword DO is missing");
      return;
    }
    // Without _FOREACHPATH a pattern is searched in the add-on's folder.
    if (!c.Muted && c.FileChecks && !c.ForeachPathSet && TCheckContext::IsLiteral(item) &&
        item.find_first_of("*?") != std::string::npos && fsys::FindEntries(item).empty())
      c.Report(TSeverity::Warning, "FOREACH: \"" + item + "\" matches no file of the add-on, so the command never runs for it");
  }
  CheckCommandLine(c, rest);
}

void CheckPatch2Tlk(TCheckContext& c, const std::string& Rest) {
  std::string rest = text::Trim(Rest);
  std::string patch = Parser::NextWord(rest);
  std::string second = Parser::NextWord(rest);
  std::string third = Parser::NextWord(rest);
  c.NeedPatchFile(patch);
  if (!third.empty()) c.NeedSourceFile(second, "PATCH2TLK", TSeverity::Error);
  c.NoMoreWords(rest, "PATCH2TLK", " (it reads a patch file, an optional source table and a target)");
}

void CheckAsk4Vars(TCheckContext& c, std::string rest) {
  auto number = [&] { c.NeedNumber(Parser::NextWord(rest), "ASK4VARS", false); };
  while (!rest.empty()) {
    std::string word = Parser::NextWord(rest);
    std::string item = text::UpperAscii(word);
    if (item == "X" || item == "Y" || item == "W" || item == "H" || item == "WINX" || item == "WINY" ||
        item == "WINWIDTH" || item == "WINHEIGHT") {
      number();
    } else if (item == "OKBUTTON" || item == "CANCELBUTTON") {
      number();
      number();
      for (int slot = 0; slot < 4; ++slot) c.NeedPicture(Parser::NextWord(rest), "ASK4VARS " + item);
    } else if (item == "BACKGROUND") {
      c.NeedPicture(Parser::NextWord(rest), "ASK4VARS BACKGROUND");
    } else if (word.empty()) {
      c.Report(TSeverity::Error,
               "ASK4VARS: a blank at the end of the line or two blanks in a row make a box with an empty name, which fails");
    } else {
      c.SetsVariable(word, true);
    }
  }
}

}  // namespace

void CheckCommandLine(TCheckContext& c, const std::string& line) {
  std::string rest = line;
  std::string word = Parser::NextWord(rest);
  if (text::Trim(word).empty() || word[0] == '#' || !TCheckContext::IsLiteral(word)) return;
  std::string upper = text::UpperAscii(word);
  if (!TScriptCommands::IsCommandWord(upper)) return UnknownCommand(c, word);
  if (upper == "SET") return CheckSet(c, rest);
  if (upper == "TEST") return CheckTest(c, rest);
  if (upper == "FOREACH") return CheckForeach(c, rest);
  if (upper == "PATCH2TLK") return CheckPatch2Tlk(c, rest);
  if (upper == "ASK4VARS") return CheckAsk4Vars(c, rest);
  for (const TShape& shape : kShapes)
    if (upper == shape.word) return CheckShape(c, upper, shape.arguments, rest);
}
