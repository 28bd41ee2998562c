#pragma once
// What a command word takes: its arguments in order, which of them a line
// must give, and what each names. Each command declares its shape once,
// beside its handler in the dispatch table (ScriptCommands.cpp); the handler
// cuts exactly these words, and the script checker (check/CommandChecks.cpp)
// reads the same declaration.
//
// A word argument is cut with the parser's word rule and so is never empty in
// the middle of a line: a word is missing only when the line ends before it.
// A rest argument is all that is left of the line.

#include <initializer_list>

enum class TArgKind : unsigned char {
  Text,           // any text
  Number,         // a number: decimal, or hexadecimal after $ or 0x, 32 bits
  KeepNumber,     // a number; "" or "-" keeps the property as it is
  FontWord,       // style letters B, I, U, S, then a size; "" or "-" keeps
  Picture,        // a picture file of the add-on; none when absent
  KeepPicture,    // a picture file of the add-on; "" or "-" keeps
  AddonFile,      // a file of the add-on that must be there before the line runs
  LaterFile,      // a file of the add-on that an earlier line may make
  Name,           // a file, folder or program the command makes, removes, changes or starts
  PatchFile,      // a patch file of the add-on
  SetsVariable,   // the name of a variable the command sets (expanded)
  ReadsVariable,  // the name of a variable the command reads (expanded)
  Section,        // the name of a section of the script
  RegistryPath,   // a root name, a key path and, for a value, the value's name
  Keyword,        // a fixed word (IN, DO, FORCE)
  CommandLine,    // another command line
};

struct TArgShape {
  TArgKind kind = TArgKind::Text;
  bool needed = false;  // the line fails without it
  bool rest = false;    // all that is left of the line rather than one word
};

constexpr TArgShape Word(TArgKind kind) { return {kind, true, false}; }
constexpr TArgShape OptionalWord(TArgKind kind) { return {kind, false, false}; }
constexpr TArgShape Rest(TArgKind kind) { return {kind, true, true}; }
constexpr TArgShape OptionalRest(TArgKind kind) { return {kind, false, true}; }

// What comes after the last argument a shape lists.
enum class TShapeEnd : unsigned char {
  Open,        // the last argument is a rest, or the words after it are read by a grammar of the command's own
  Ignored,     // further words are ignored
  OwnGrammar,  // the words follow a grammar of the command's own (SET, TEST, FOREACH, ASK4VARS, PATCH2TLK):
               // the arguments listed are the ones the command reads at least, in order
};

struct TCommandShape {
  static constexpr int kMaxArgs = 8;
  TArgShape args[kMaxArgs] = {};
  int count = 0;
  TShapeEnd end = TShapeEnd::Open;
  bool declared = false;  // false for a table row that forgot its shape

  // The number of words (a rest counts as one) a line must give.
  constexpr int NeededWords() const {
    int needed = 0;
    for (int i = 0; i < count; ++i)
      if (args[i].needed) ++needed;
    return needed;
  }
};

constexpr TCommandShape Takes(std::initializer_list<TArgShape> args, TShapeEnd end = TShapeEnd::Open) {
  TCommandShape shape;
  for (const TArgShape& arg : args) shape.args[shape.count++] = arg;
  shape.end = end;
  shape.declared = true;
  return shape;
}
