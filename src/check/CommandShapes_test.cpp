// Each command's declared shape against the command itself: a line that
// stops before a word the shape says is needed fails when it runs, and the
// checker flags it; a line with every needed word runs and passes the check.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramStores.h"
#include "base/ScriptError.h"
#include "base/StringList.h"
#include "check/ScriptChecker.h"
#include "commands/ScriptCommands.h"
#include "engine/CommandParser.h"
#include "support/FakeSystemServices.h"
#include "support/PictureFiles.h"
#include "support/RecordingDesktop.h"
#include "support/TempFolder.h"
#include "support/TlkTables.h"
#include "ui/MainForm.h"

namespace {

// What one run of [Init] showed: the error that ended it, failures the
// commands went on after, and whether it stopped at a QUIT.
struct TRunOutcome {
  std::string error;
  std::vector<std::string> ignored;
  bool quit = false;
  bool Failed() const { return !error.empty() || !ignored.empty(); }
  std::string Describe() const {
    std::string all = error.empty() ? "" : "error: " + error;
    for (const std::string& failure : ignored) all += "; ignored: " + failure;
    return all.empty() ? "ran through" : all;
  }
};

class TFailureRecorder : public TScriptObserver {
 public:
  void FailureIgnored(const std::string& what) override { failures.push_back(what); }
  std::vector<std::string> failures;
};

// The add-on every line runs in: a file, a picture, a patch file, a talk
// table and a section besides [Init].
void WriteAddon() {
  tlktest::WriteFile("a.txt", "text");
  tlktest::WriteFile("s.tlk", tlktest::BuildTable({{1, "", 0, 0, "zero"}}));
  tlktest::WriteFile("p.bmp", testpic::SolidBmp(2, 2, 0x112233));
  tlktest::WriteFile("p.txt", ">0\nHello\n");
}

TStringList ScriptOf(const std::vector<std::string>& prepare, const std::string& line) {
  TStringList lines = {"[Init]"};
  for (const std::string& p : prepare) lines.push_back(p);
  lines.push_back(line);
  lines.push_back("[Other]");
  lines.push_back("MESSAGE other");
  return lines;
}

TRunOutcome RunInit(const TStringList& lines) {
  TTempFolder folder;
  WriteAddon();
  TProgramStores stores;
  TRecordingDesktop desktop;
  TMainForm form(desktop, "Setup");
  TFailureRecorder recorder;
  form.SetObserver(&recorder);
  TFakeSystemServices services;
  TScriptCommands commands(form, services);
  TCommandParser parser(lines, commands, form.Observer());
  TRunOutcome outcome;
  try {
    parser.RunSection("Init");
  } catch (const ScriptError& e) {
    outcome.error = e.Message();
  } catch (const QuitRequest&) {
    outcome.quit = true;
  }
  outcome.ignored = recorder.failures;
  return outcome;
}

// The checker's errors on one line.
std::vector<std::string> CheckErrorsOn(const TStringList& lines, int line) {
  TTempFolder folder;
  WriteAddon();
  std::vector<std::string> errors;
  for (const TFinding& f : CheckScript(lines, {}).Findings)
    if (f.Severity == TSeverity::Error && f.File == "Rules.txt" && f.Line == line) errors.push_back(f.Text);
  return errors;
}

struct TExample {
  std::vector<std::string> prepare;  // lines before it in [Init]
  std::string line;                  // the command with every needed word and a few more
  bool failsByPurpose = false;       // ERROR
};

// One line for every command word of the dispatch table.
const std::map<std::string, TExample>& Examples() {
  static const std::map<std::string, TExample> examples = {
      {"ERROR", {{}, "ERROR stop", true}},
      {"MESSAGE", {{}, "MESSAGE hello"}},
      {"QUIT", {{}, "QUIT bye"}},
      {"TEST", {{}, "TEST ! a.txt MESSAGE gone"}},
      {"MKDIR", {{}, "MKDIR made"}},
      {"RMDIR", {{"MKDIR made"}, "RMDIR made"}},
      {"CP", {{}, "CP a.txt b.txt"}},
      {"RM", {{"CP a.txt c.txt"}, "RM c.txt"}},
      {"MV", {{}, "MV a.txt m.txt"}},
      {"SET", {{}, "SET X 1"}},
      {"REGSET", {{"REGWRITE x HKEY_CURRENT_USER\\Software\\T\\v"}, "REGSET V HKEY_CURRENT_USER\\Software\\T\\v"}},
      {"EXEC", {{}, "EXEC a.txt"}},
      {"DOSECTION", {{}, "DOSECTION Other"}},
      {"REGWRITE", {{}, "REGWRITE x HKEY_CURRENT_USER\\Software\\T\\v"}},
      {"REGDELETEKEY", {{"REGWRITE x HKEY_CURRENT_USER\\Software\\T\\v"}, "REGDELETEKEY HKEY_CURRENT_USER\\Software\\T"}},
      {"PATCH2TLK", {{"SET _STRREF no"}, "PATCH2TLK p.txt s.tlk out.tlk"}},
      {"BUTTON", {{}, "BUTTON 1 2 p.bmp p.bmp p.bmp p.bmp Other"}},
      {"SETPROGRESSBAR", {{}, "SETPROGRESSBAR 1 2 p.bmp"}},
      {"SETINFOPARAMS", {{}, "SETINFOPARAMS 1 2 3 4 B10 0 Arial"}},
      {"SETPATHPARAMS", {{}, "SETPATHPARAMS 1 2 B10 0 Arial"}},
      {"GETPATH", {{"SET _TARGETPATH target"}, "GETPATH V"}},
      {"GETFILEPATH", {{"SET _TARGETPATH target"}, "GETFILEPATH V *.txt"}},
      {"FOREACH", {{}, "FOREACH I IN a b DO MESSAGE ${I}"}},
      {"CD", {{"MKDIR made"}, "CD made"}},
      {"ASK4VARS", {{}, "ASK4VARS V"}},
      {"GETFILEDATE", {{}, "GETFILEDATE V a.txt"}},
      {"SETFILEDATE", {{"GETFILEDATE D a.txt"}, "SETFILEDATE D a.txt"}},
      {"UNDO", {{"SET _JOURNAL j.log", "MKDIR made", "SET _JOURNAL"}, "UNDO j.log"}},
  };
  return examples;
}

// The command word and its first n arguments, as the parser cuts them.
std::string FirstWords(const std::string& line, int n) {
  std::string rest = line;
  std::string cut = TCommandParser::NextWord(rest);
  for (int i = 0; i < n; ++i) cut += " " + TCommandParser::NextWord(rest);
  return cut;
}

TEST(CommandShapesTest, EveryCommandWordDeclaresItsShapeWithNeededWordsFirst) {
  ASSERT_FALSE(TScriptCommands::CommandWords().empty());
  for (const std::string& word : TScriptCommands::CommandWords()) {
    SCOPED_TRACE(word);
    const TCommandShape* shape = TScriptCommands::ShapeOf(word);
    ASSERT_NE(shape, nullptr);
    std::string lower = word;
    for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    EXPECT_EQ(TScriptCommands::ShapeOf(lower), shape) << "command words match in any letter case";
    EXPECT_TRUE(shape->declared) << "the table row of " << word << " declares no shape";
    // A word can be missing only at the end of a line, so needed words come first.
    bool optionalSeen = false;
    for (int i = 0; i < shape->count; ++i) {
      EXPECT_FALSE(optionalSeen && shape->args[i].needed) << "argument " << i + 1 << " is needed after an optional one";
      optionalSeen = optionalSeen || !shape->args[i].needed;
      EXPECT_FALSE(shape->args[i].rest && i + 1 < shape->count) << "a rest argument is the last";
    }
    EXPECT_TRUE(Examples().count(word)) << "no example line for " << word;
  }
  EXPECT_EQ(TScriptCommands::ShapeOf("NOSUCH"), nullptr);
}

TEST(CommandShapesTest, TooFewWordsFailTheRunAndTheCheckAlike) {
  for (const std::string& word : TScriptCommands::CommandWords()) {
    auto example = Examples().find(word);
    ASSERT_NE(example, Examples().end()) << word;
    const TExample& e = example->second;
    const int needed = TScriptCommands::ShapeOf(word)->NeededWords();
    const int lineNumber = static_cast<int>(e.prepare.size()) + 2;

    // Every needed word given: the line runs and the checker finds no error.
    SCOPED_TRACE(e.line);
    TStringList complete = ScriptOf(e.prepare, e.line);
    TRunOutcome whole = RunInit(complete);
    if (e.failsByPurpose)
      EXPECT_NE(whole.error, "");
    else
      EXPECT_FALSE(whole.Failed()) << whole.Describe();
    EXPECT_EQ(CheckErrorsOn(complete, lineNumber), std::vector<std::string>()) << "a complete line";
    std::string afterNeeded = e.line;
    for (int i = 0; i <= needed; ++i) ASSERT_NE(TCommandParser::NextWord(afterNeeded), "") << "the example lacks a needed word";

    // Stopped before each needed word: the run fails, and the check says so first.
    for (int given = 0; given < needed; ++given) {
      std::string line = FirstWords(e.line, given);
      SCOPED_TRACE(line);
      TStringList script = ScriptOf(e.prepare, line);
      TRunOutcome outcome = RunInit(script);
      EXPECT_TRUE(outcome.Failed()) << "the shape of " << word << " needs " << needed << " words, yet the line "
                                    << outcome.Describe();
      EXPECT_FALSE(CheckErrorsOn(script, lineNumber).empty()) << "the run " << outcome.Describe();
    }
  }
}

}  // namespace
