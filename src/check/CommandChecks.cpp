// The checks of single command lines: each command's arguments, cut as its
// shape in the dispatch table (commands/CommandShape.h) declares and as its
// handler cuts them, each checked by the kind the shape gives it.

#include <functional>
#include <string>

#include "check/CheckContext.h"
#include "commands/ScriptCommands.h"
#include "engine/CommandParser.h"
#include "base/Text.h"
#include "os/FileSystem.h"
#include "os/Registry.h"

namespace {

using Parser = TCommandParser;

// A word as a script author sees it: tabs and other invisible characters named.
std::string Visible(const std::string& word) {
  // Builds the shown form byte by byte: a tab becomes "<tab>", byte 0xA0 becomes "<no-break
  // space>", and any other byte below 32 or equal to 127 becomes two hex digits in angle brackets.
  // For example, byte 0x01 is shown as "<01>". All other bytes, including those above 127, are
  // copied unchanged.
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
  // Finds the first byte that is a blank, a control byte, 0xA0 or 127. A value of 32 is already
  // excluded by the "> 32" test. If the scan stops before the end, the word holds an invisible
  // character.
  size_t cut = 0;
  while (cut < word.size() && static_cast<unsigned char>(word[cut]) > 32 && static_cast<unsigned char>(word[cut]) != 0xA0 &&
         word[cut] != 127)
    ++cut;
  std::string text = "unknown command word \"" + Visible(word) + "\"";
  // The two messages are told apart by whether the part before that character is a command word.
  // For "MESSAGE\tahoj", cut is 7 and "MESSAGE" is a command word, so the message says only a
  // blank may separate the word from its arguments.
  if (cut < word.size())
    text += TScriptCommands::IsCommandWord(word.substr(0, cut))
                ? ": only a blank separates a command word from its arguments, not a tab or another invisible character"
                : ": it holds a tab or another invisible character";
  c.Report(TSeverity::Error, text);
}

// Used only when a command that names files is followed by words it ignores.
const std::string kBlankNameHint = " (a name with blanks must come from a variable: SET it, then use ${NAME})";

// What an argument of a kind is, as a script author reads it.
const char* KindName(TArgKind kind) {
  // Feeds only the "is missing" message of HasNeededWords. Number and KeepNumber read alike to an
  // author, and so do Picture and KeepPicture.
  switch (kind) {
    case TArgKind::Text: return "a text";
    case TArgKind::Number: return "a number";
    case TArgKind::KeepNumber: return "a number";
    case TArgKind::FontWord: return "a font word";
    case TArgKind::Picture:
    case TArgKind::KeepPicture: return "a picture";
    case TArgKind::AddonFile:
    case TArgKind::LaterFile: return "a file of the add-on";
    case TArgKind::Name: return "a file or folder name";
    case TArgKind::PatchFile: return "a patch file";
    case TArgKind::SetsVariable:
    case TArgKind::ReadsVariable: return "a variable's name";
    case TArgKind::Section: return "a section's name";
    case TArgKind::RegistryPath: return "a registry path";
    case TArgKind::Keyword: return "a keyword";
    case TArgKind::CommandLine: return "a command";
  }
  // Reached only for a value outside the listed kinds.
  return "an argument";
}

// The words a command needs: a line that ends before one of them fails in
// every run, whatever the variables hold.
bool HasNeededWords(TCheckContext& c, const std::string& command, const TCommandShape& shape, std::string rest) {
  // Walks the declared arguments in order, cutting one word for each. Needed arguments come first
  // in every shape, so the first optional one means every needed word was present. A rest argument
  // cuts nothing, because it takes the whole remainder. For "CP a.txt", i=0 cuts "a.txt" and i=1
  // finds only blanks, which gives "CP needs at least 2 arguments: a file or folder name is
  // missing".
  for (int i = 0; i < shape.count; ++i) {
    const TArgShape& arg = shape.args[i];
    if (!arg.needed) return true;
    // Trimming makes a line with only trailing blanks, such as "MKDIR   ", count as missing its
    // word.
    if (text::Trim(rest).empty()) {
      c.Report(TSeverity::Error, text::Format("%s needs at least %d argument%s: %s is missing", command.c_str(),
                                              shape.NeededWords(), shape.NeededWords() == 1 ? "" : "s",
                                              KindName(arg.kind)));
      return false;
    }
    if (!arg.rest) Parser::NextWord(rest);
  }
  return true;
}

// A registry path's root must be one of the root names, exactly as written.
void NeedRegistryRoot(TCheckContext& c, const std::string& command, std::string path) {
  // A path holding ${...} is decided at run time and is not checked.
  if (!TCheckContext::IsLiteral(path)) return;
  // The root is the text before the first backslash or slash. "\HKEY_CURRENT_USER\S" therefore has
  // the empty root "" and is reported.
  std::string root = Parser::ExtractWord(path, "\\/");
  // Compared exactly, so "hkey_current_user" fails.
  for (int i = 0; i < kRegistryRootCount; ++i)
    if (root == kRegistryRootNames[i]) return;
  c.Report(TSeverity::Error, command + ": \"" + root + "\" is no registry root (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, ...; letter case counts)");
}

void CheckArgument(TCheckContext& c, const std::string& command, TArgKind kind, const std::string& value) {
  // Text, Name and Keyword arguments accept any word. AddonFile reports a missing file as an
  // error, while LaterFile only warns. CommandLine recurses into CheckCommandLine for the nested
  // command.
  switch (kind) {
    case TArgKind::Number: c.NeedNumber(value, command, false); break;
    case TArgKind::KeepNumber: c.NeedNumber(value, command, true); break;
    case TArgKind::FontWord: c.NeedFontWord(value, command); break;
    case TArgKind::Picture: c.NeedPicture(value, command); break;
    case TArgKind::KeepPicture:
      if (!TCheckContext::Keeps(value)) c.NeedPicture(value, command);
      break;
    case TArgKind::AddonFile: c.NeedSourceFile(value, command, TSeverity::Error); break;
    case TArgKind::LaterFile: c.NeedSourceFile(value, command, TSeverity::Warning); break;
    case TArgKind::SetsVariable: c.SetsVariable(value, true); break;
    case TArgKind::ReadsVariable: c.NeedVariable(value); break;
    case TArgKind::Section: c.NeedSection(value, command + " runs"); break;
    case TArgKind::RegistryPath: NeedRegistryRoot(c, command, value); break;
    case TArgKind::PatchFile: c.NeedPatchFile(value); break;
    case TArgKind::CommandLine: CheckCommandLine(c, value); break;
    case TArgKind::Text:
    case TArgKind::Name:
    case TArgKind::Keyword: break;
  }
}

// Checks each argument the shape declares, cut as the handler cuts it.
void CheckShape(TCheckContext& c, const std::string& command, const TCommandShape& shape, std::string rest) {
  // Reaching the end of rest stops the check, because the remaining arguments are optional. A rest
  // argument receives the remainder unsplit and ends the check, so such a command never reaches
  // NoMoreWords.
  for (int i = 0; i < shape.count; ++i) {
    const TArgShape& arg = shape.args[i];
    if (arg.rest) return CheckArgument(c, command, arg.kind, rest);
    // Blanks at the end of BUTTON's line still name a section: the empty one, which runs nothing.
    if (rest.empty()) return;
    std::string word = Parser::NextWord(rest);
    if (arg.kind == TArgKind::Section && word.empty()) return;
    CheckArgument(c, command, arg.kind, word);
  }
  // With "CP a.txt ${G}Čti mě.txt", the second word is "${G}Čti". The leftover "mě.txt" is then
  // reported together with the blank-name hint.
  if (shape.end == TShapeEnd::Ignored) {
    // Words beyond the last of a command that names files are most often a name with blanks.
    bool names = false;
    for (int i = 0; i < shape.count; ++i)
      names = names || shape.args[i].kind == TArgKind::AddonFile || shape.args[i].kind == TArgKind::LaterFile ||
              shape.args[i].kind == TArgKind::Name;
    c.NoMoreWords(rest, command, names ? kBlankNameHint : "");
  }
}

void CheckSet(TCheckContext& c, std::string rest) {
  // SET takes its name as written: it is never expanded.
  std::string name = text::UpperAscii(Parser::NextWord(rest));
  c.SetsVariable(name, false);
  // Only three names have their value checked: _PROGRESS and _TLK_PROGRESS_POINTS as numbers, and
  // _IMAGE as a picture. So "SET _PROGRESS abc" is an error.
  std::string value = text::Trim(rest);
  if (name == "_PROGRESS" || name == "_TLK_PROGRESS_POINTS") c.NeedNumber(value, "SET " + name, false);
  if (name == "_IMAGE") c.NeedPicture(value, "SET _IMAGE");
}

void CheckTest(TCheckContext& c, std::string rest) {
  // The first word is the tested path, or "!" followed by the path. The path itself is not
  // checked. For "TEST ! a.txt MESSAGE gone", only "MESSAGE gone" is checked, as a nested command.
  std::string path = Parser::NextWord(rest);
  if (path == "!") Parser::NextWord(rest);
  CheckCommandLine(c, rest);
}

void CheckForeach(TCheckContext& c, std::string rest) {
  // The loop variable counts as set, as an expanded name. CheckCommandLine calls this before
  // HasNeededWords, so the errors here are FOREACH's own.
  c.SetsVariable(Parser::NextWord(rest), true);
  if (text::UpperAscii(Parser::NextWord(rest)) != "IN") {
    c.Report(TSeverity::Error, "FOREACH: the keyword IN must follow the variable's name");
    return;
  }
  for (;;) {
    std::string item = Parser::NextWord(rest);
    if (text::UpperAscii(item) == "DO") break;
    // The items end at DO. An empty word before any DO means the line ran out.
    if (item.empty()) {
      c.Report(TSeverity::Error, "FOREACH: the keyword DO is missing");
      return;
    }
    // Without _FOREACHPATH a pattern is searched in the add-on's folder.
    if (!c.Muted && c.FileChecks && !c.ForeachPathSet && TCheckContext::IsLiteral(item) &&
        item.find_first_of("*?") != std::string::npos && fsys::FindEntries(item).empty())
      c.Report(TSeverity::Warning, "FOREACH: \"" + item + "\" matches no file of the add-on, so the command never runs for it");
  }
  // Whatever follows DO is checked as a nested command line.
  CheckCommandLine(c, rest);
}

void CheckPatch2Tlk(TCheckContext& c, const std::string& Rest) {
  // A third word means the second is a source table, which must be in the add-on. With only two
  // words, the second is the target, which a run creates, so it is not looked up.
  std::string rest = text::Trim(Rest);
  std::string patch = Parser::NextWord(rest);
  std::string second = Parser::NextWord(rest);
  std::string third = Parser::NextWord(rest);
  c.NeedPatchFile(patch);
  if (!third.empty()) c.NeedSourceFile(second, "PATCH2TLK", TSeverity::Error);
  c.NoMoreWords(rest, "PATCH2TLK", " (it reads a patch file, an optional source table and a target)");
}

void CheckAsk4Vars(TCheckContext& c, std::string rest) {
  // Reads the next word and checks it as a number.
  auto number = [&] { c.NeedNumber(Parser::NextWord(rest), "ASK4VARS", false); };
  // Position keywords take one number. OKBUTTON and CANCELBUTTON take two numbers and four
  // pictures, and BACKGROUND takes one picture. Any other word names a box, which sets a variable
  // of that name. In "ASK4VARS X ten JMENO", "ten" is reported and JMENO counts as set.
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
  // An empty first word, a comment, or a command word built from a variable is skipped, because
  // only a run knows what it is.
  std::string rest = line;
  std::string word = Parser::NextWord(rest);
  if (text::Trim(word).empty() || word[0] == '#' || !TCheckContext::IsLiteral(word)) return;
  std::string upper = text::UpperAscii(word);
  // The lookup uses the upper-cased word, so command words match in any letter case.
  const TCommandShape* shape = TScriptCommands::ShapeOf(upper);
  if (!shape) return UnknownCommand(c, word);
  // FOREACH names its missing keyword itself.
  if (upper == "FOREACH") return CheckForeach(c, rest);
  // Only shapes marked OwnGrammar go on to the hand-written checks below. All other shapes are cut
  // by CheckShape.
  if (!HasNeededWords(c, upper, *shape, rest)) return;
  if (shape->end != TShapeEnd::OwnGrammar) return CheckShape(c, upper, *shape, rest);
  if (upper == "SET") return CheckSet(c, rest);
  if (upper == "TEST") return CheckTest(c, rest);
  if (upper == "PATCH2TLK") return CheckPatch2Tlk(c, rest);
  if (upper == "ASK4VARS") return CheckAsk4Vars(c, rest);
}
