/*
 * Runs a script's sections line by line. RunSection finds a header through the section index and
 * hands each following line to ExecuteCommand until a line starts with "[" after blanks.
 * ExecuteCommand cuts the first word at spaces, expands its variables and passes it, upper-cased,
 * to the command set. The first call of a run wraps itself in the command set's
 * RunOutermostSection and calls RunSection again from inside it. The depth and the outermost flag
 * are shared by these recursive calls, and every error that leaves a line gets that line's prefix,
 * so a nested failure carries one prefix per level.
 */
#include "engine/CommandParser.h"

#include "base/ScriptError.h"
#include "base/Text.h"
#include "engine/StringParams.h"
#include "engine/WordCursor.h"

namespace {

// Keeps the nesting depth right however a section run ends.
class DepthGuard {
 public:
  // Counts up on entry and down on any exit, a throw included, so a failed nested section leaves
  // depth_ as it found it.
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

TCommandParser::TCommandParser(const TStringList& lines, TCommandSet& commands, TScriptObserver& observer)
    : Lines(lines), commands_(commands), observer_(observer) {
  GlobalParams().SetParam("_CMD_PARAMS", "");
}

std::string TCommandParser::ExtractWord(std::string& Text, const std::string& Delimiters) {
  TWordCursor cursor(Text);
  std::string word = cursor.Next(Delimiters);
  Text.erase(0, cursor.Position());
  return word;
}

std::string TCommandParser::Expand(const std::string& Text) { return GlobalParams().ExpandParams(Text); }

void TCommandParser::RunSection(const std::string& Name) {
  if (!inOutermostSection_) {
    // The command set sees each outermost run whole, however it ends.
    inOutermostSection_ = true;
    // Clears the flag even when the run throws, so the next RunSection again starts an outermost
    // run.
    struct TOutermostGuard {
      bool& flag;
      ~TOutermostGuard() { flag = false; }
    } guard{inOutermostSection_};
    commands_.RunOutermostSection([&] { RunSection(Name); });
    return;
  }
  int header = sections_.HeaderLine(Name);
  if (header < 0) throw ScriptError("Sekce " + Name + " neexistuje");
  // Sections that run each other without end would exhaust the stack.
  if (depth_ >= kMaxSectionDepth)
    throw ScriptError(text::Format("Prilis mnoho vnorenych sekci (vice nez %d)", kMaxSectionDepth));
  DepthGuard guard(depth_);
  TScriptObserver& observer = observer_;
  observer.SectionEntered(Name);
  for (size_t i = static_cast<size_t>(header) + 1; i < Lines.size(); ++i) {
    CurrentLine = static_cast<int>(i) + 1;
    const std::string& line = Lines[i];
    try {
      size_t first = 0;
      while (first < line.size() && text::IsBlankOrControl(line[first])) ++first;
      // The header look-up matches whole lines only, so "   [x" ends a section yet names none.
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
  // The '#' test comes after expansion, so a variable that expands to "#x" turns the line into a
  // comment.
  if (trimmed.empty() || word[0] == '#') return;
  if (commands_.Run(*this, text::UpperAscii(word), rest)) return;
  throw ScriptError("Neplatny prikaz: " + word);
}
