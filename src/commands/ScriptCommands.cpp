/*
 * Maps each command word to its member handler and its argument shape, in one static table that
 * every lookup walks in order. ShapeOf and IsCommandWord upper-case the word first, but Run
 * compares it as given, so the caller must pass the table's upper-case spelling. While a handler
 * runs, parser_ points at the parser that dispatched it, so Parser(), RunSection and
 * ExecuteCommand act on that parser. A nested command replaces the pointer only for its own run,
 * and TCurrentParser restores the outer value when the handler returns or throws.
 */
#include "commands/ScriptCommands.h"
#include "journal/InstallJournal.h"

#include "base/Text.h"

struct TScriptCommands::TEntry {
  const char* word;
  // Called on this object with the rest of the command line after the word.
  void (TScriptCommands::*handler)(const std::string&);
  // What the command takes (commands/CommandShape.h); the checker reads it.
  TCommandShape shape;
};

namespace {
using K = TArgKind;
}  // namespace

// Table order is the order CommandWords returns, and each lookup returns the first row whose word
// matches.
const TScriptCommands::TEntry TScriptCommands::kCommands[] = {
    {"ERROR", &TScriptCommands::CmdError, Takes({OptionalRest(K::Text)})},
    {"MESSAGE", &TScriptCommands::CmdMessage, Takes({OptionalRest(K::Text)})},
    {"QUIT", &TScriptCommands::CmdQuit, Takes({OptionalRest(K::Text)})},
    // TEST [!] path command: a "!" before the path turns the test round.
    {"TEST", &TScriptCommands::CmdTest,
     Takes({OptionalWord(K::Name), OptionalRest(K::CommandLine)}, TShapeEnd::OwnGrammar)},
    {"MKDIR", &TScriptCommands::CmdMkDir, Takes({Rest(K::Name)})},
    {"RMDIR", &TScriptCommands::CmdRmDir, Takes({Rest(K::Name)})},
    {"CP", &TScriptCommands::CmdCp, Takes({Word(K::AddonFile), Word(K::Name)}, TShapeEnd::Ignored)},
    {"RM", &TScriptCommands::CmdRm, Takes({Rest(K::Name)})},
    {"MV", &TScriptCommands::CmdMv, Takes({Word(K::LaterFile), Word(K::Name)}, TShapeEnd::Ignored)},
    // SET name value: the name is taken as written, never expanded.
    {"SET", &TScriptCommands::CmdSet,
     Takes({OptionalWord(K::SetsVariable), OptionalRest(K::Text)}, TShapeEnd::OwnGrammar)},
    {"REGSET", &TScriptCommands::CmdRegSet, Takes({Word(K::SetsVariable), Rest(K::RegistryPath)})},
    {"EXEC", &TScriptCommands::CmdExec, Takes({Rest(K::Name)})},
    {"DOSECTION", &TScriptCommands::CmdDoSection, Takes({Rest(K::Section)})},
    {"REGWRITE", &TScriptCommands::CmdRegWrite, Takes({Word(K::Text), Rest(K::RegistryPath)})},
    {"REGDELETEKEY", &TScriptCommands::CmdRegDeleteKey, Takes({Rest(K::RegistryPath)})},
    // PATCH2TLK patch [source] target: with three words the second is the source table.
    {"PATCH2TLK", &TScriptCommands::CmdPatch2Tlk,
     Takes({Word(K::PatchFile), Word(K::Name), OptionalWord(K::Name)}, TShapeEnd::OwnGrammar)},
    {"BUTTON", &TScriptCommands::CmdButton,
     Takes({Word(K::Number), Word(K::Number), OptionalWord(K::Picture), OptionalWord(K::Picture),
            OptionalWord(K::Picture), OptionalWord(K::Picture), OptionalWord(K::Section)},
           TShapeEnd::Ignored)},
    {"SETPROGRESSBAR", &TScriptCommands::CmdSetProgressBar,
     Takes({OptionalWord(K::KeepNumber), OptionalWord(K::KeepNumber), OptionalRest(K::KeepPicture)})},
    {"SETINFOPARAMS", &TScriptCommands::CmdSetInfoParams,
     Takes({OptionalWord(K::KeepNumber), OptionalWord(K::KeepNumber), OptionalWord(K::KeepNumber),
            OptionalWord(K::KeepNumber), OptionalWord(K::FontWord), OptionalWord(K::KeepNumber),
            OptionalRest(K::Text)})},
    {"SETPATHPARAMS", &TScriptCommands::CmdSetPathParams,
     Takes({OptionalWord(K::KeepNumber), OptionalWord(K::KeepNumber), OptionalWord(K::FontWord),
            OptionalWord(K::KeepNumber), OptionalRest(K::Text)})},
    {"GETPATH", &TScriptCommands::CmdGetPath, Takes({OptionalWord(K::SetsVariable), OptionalRest(K::Text)})},
    {"GETFILEPATH", &TScriptCommands::CmdGetFilePath, Takes({OptionalWord(K::SetsVariable), OptionalRest(K::Text)})},
    // FOREACH name IN item... DO command
    {"FOREACH", &TScriptCommands::CmdForeach,
     Takes({Word(K::SetsVariable), Word(K::Keyword), Word(K::Keyword), OptionalRest(K::CommandLine)},
           TShapeEnd::OwnGrammar)},
    {"CD", &TScriptCommands::CmdCd, Takes({Rest(K::Name)})},
    // ASK4VARS item...: layout words with their values, and the names of the variables asked for.
    {"ASK4VARS", &TScriptCommands::CmdAsk4Vars, Takes({OptionalRest(K::Text)}, TShapeEnd::OwnGrammar)},
    {"GETFILEDATE", &TScriptCommands::CmdGetFileDate,
     Takes({Word(K::SetsVariable), Word(K::Name)}, TShapeEnd::Ignored)},
    {"SETFILEDATE", &TScriptCommands::CmdSetFileDate,
     Takes({Word(K::ReadsVariable), Word(K::Name)}, TShapeEnd::Ignored)},
    {"UNDO", &TScriptCommands::CmdUndo, Takes({Word(K::Name), OptionalRest(K::Keyword)})},
};

namespace {

// Puts back the parser of an outer command when a nested one (TEST, FOREACH,
// DOSECTION) ends, however it ends.
class TCurrentParser {
 public:
  // Saves the outer pointer before pointing it at the nested parser, so the destructor can put it
  // back.
  TCurrentParser(TCommandParser*& current, TCommandParser& parser) : current_(current), saved_(current) {
    current_ = &parser;
  }
  // Runs on normal return and during unwinding from a ScriptError alike, so the outer command
  // never keeps a dangling inner parser.
  ~TCurrentParser() { current_ = saved_; }
  // Copies are forbidden so the saved pointer is restored exactly once.
  TCurrentParser(const TCurrentParser&) = delete;
  TCurrentParser& operator=(const TCurrentParser&) = delete;

 private:
  // A reference to the object's own member, so the restore writes back into TScriptCommands
  // itself.
  TCommandParser*& current_;
  TCommandParser* saved_;
};

}  // namespace

// Form and services are borrowed references; journal_ starts empty and parser_ stays null until
// Run dispatches.
TScriptCommands::TScriptCommands(TMainForm& form, TSystemServices& services) : form_(form), services_(services) {}

TScriptCommands::~TScriptCommands() = default;

bool TScriptCommands::IsCommandWord(const std::string& word) { return ShapeOf(word) != nullptr; }

const TCommandShape* TScriptCommands::ShapeOf(const std::string& word) {
  // Upper-cases ASCII letters so that "patch2tlk" finds the PATCH2TLK row.
  std::string upper = text::UpperAscii(word);
  for (const TEntry& command : kCommands)
    if (upper == command.word) return &command.shape;
  return nullptr;
}

std::vector<std::string> TScriptCommands::CommandWords() {
  std::vector<std::string> words;
  for (const TEntry& command : kCommands) words.push_back(command.word);
  return words;
}

// Returns false for a word with no row, leaving the unknown word for the caller to handle; true
// once the handler has returned without throwing.
bool TScriptCommands::Run(TCommandParser& parser, const std::string& word, const std::string& rest) {
  for (const TEntry& command : kCommands) {
    if (word == command.word) {
      // Scoped to the handler call alone, so parser_ is restored as soon as this command ends.
      TCurrentParser current(parser_, parser);
      (this->*command.handler)(rest);
      return true;
    }
  }
  return false;
}
