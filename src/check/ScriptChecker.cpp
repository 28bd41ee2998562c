/*
 * Checks a loaded script without running it, in two walks over its lines. A pre-scan first looks
 * for CD and SET _FOREACHPATH anywhere in the script, to switch file and pattern checks off. The
 * muted first walk collects the variable names the script can set, so that uses above a SET are
 * not reported. Headers and clicked sections are checked next, then the second walk reports each
 * line's findings. CheckAddon reads and decodes Rules.txt, turns a read or decode failure into one
 * finding, and then hands the lines to CheckScript.
 */
#include "check/ScriptChecker.h"

#include <algorithm>
#include <cstdint>

#include "check/CheckContext.h"
#include "engine/CommandParser.h"
#include "base/ScriptError.h"
#include "base/Text.h"
#include "os/FileSystem.h"

namespace {

bool IsHeaderLike(const std::string& line) {
  // Any line whose first non-blank character is '[' ends the section before it, even if it is
  // malformed.
  std::string trimmed = text::TrimLeft(line);
  return !trimmed.empty() && trimmed[0] == '[';
}

// The name a header line gives its section, as an author reads it.
std::string HeaderName(const std::string& line) {
  // "[ Odinstalovat]" gives "Odinstalovat", and "[a]b]" gives "a".
  std::string name = text::Trim(line);
  if (!name.empty() && name[0] == '[') name.erase(0, 1);
  size_t close = name.find(']');
  return text::Trim(close == std::string::npos ? name : name.substr(0, close));
}

// A header the parser's look-up finds: "[Name]" and nothing more on the line.
bool IsExactHeader(const std::string& line) {
  // The size test requires at least one character between the brackets. "[Konec] " fails on its
  // trailing blank, while "[a]b]" passes.
  return line.size() > 2 && line.front() == '[' && line.back() == ']' && !text::IsBlankOrControl(line[1]) &&
         !text::IsBlankOrControl(line[line.size() - 2]);
}

std::string FirstWordUpper(const std::string& line) {
  std::string rest = line;
  return text::UpperAscii(TCommandParser::NextWord(rest));
}

void CheckHeaders(TCheckContext& c) {
  const TStringList& lines = c.Lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsHeaderLike(lines[i])) continue;
    c.Line = static_cast<int>(i) + 1;
    c.Section = HeaderName(lines[i]);
    if (!IsExactHeader(lines[i])) {
      c.Report(TSeverity::Warning, "\"" + lines[i] +
                                       "\" ends the section before it but starts no section a name can find: "
                                       "a header is [Name] alone on its line, with no blanks next to the brackets");
      continue;
    }
    int first = c.Sections.HeaderLine(lines[i].substr(1, lines[i].size() - 2));
    if (first != static_cast<int>(i))
      c.Report(TSeverity::Warning, text::Format("section %s is defined again; only the first one, at line %d, ever runs",
                                                lines[i].c_str(), first + 1));
  }
  c.Line = 0;
  c.Section.clear();
  if (c.Sections.HeaderLine("Init") < 0) c.Report(TSeverity::Error, "there is no section [Init], so nothing runs at start-up");
}

// Every ${NAME} of a line, cut as the expansion cuts it.
void CheckVariableUses(TCheckContext& c, const std::string& line) {
  // Each name runs from "${" to the next "}". An unclosed "${" ends the scan. "${c}${D}" yields c
  // and then D.
  size_t from = 0;
  for (;;) {
    size_t open = line.find("${", from);
    if (open == std::string::npos) return;
    size_t close = line.find('}', open + 2);
    if (close == std::string::npos) return;
    c.NeedVariable(line.substr(open + 2, close - open - 2));
    from = close + 1;
  }
}

void WalkLines(TCheckContext& c) {
  const TStringList& lines = c.Lines;
  bool inSection = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Set before anything else, so every report from this line carries its number from 1.
    c.Line = static_cast<int>(i) + 1;
    if (IsHeaderLike(lines[i])) {
      inSection = true;
      c.Section = HeaderName(lines[i]);
      continue;
    }
    // Lines above the first header never run.
    if (!inSection) continue;
    std::string rest = lines[i];
    std::string word = TCommandParser::NextWord(rest);
    if (text::Trim(word).empty() || word[0] == '#') continue;
    CheckVariableUses(c, lines[i]);
    CheckCommandLine(c, lines[i]);
  }
}

}  // namespace

bool TCheckResult::HasErrors() const {
  return std::any_of(Findings.begin(), Findings.end(), [](const TFinding& f) { return f.Severity == TSeverity::Error; });
}

TCheckResult CheckScript(const TStringList& lines, const std::vector<std::string>& clicks) {
  TCheckResult result;
  TCheckContext c(lines, result);
  // The pre-scan ignores sections and order: a CD on any line turns file checks off for the whole
  // script.
  for (const std::string& line : lines) {
    std::string first = FirstWordUpper(line);
    if (first == "CD") c.FileChecks = false;
    if (first == "SET") {
      std::string rest = line;
      TCommandParser::NextWord(rest);
      if (text::UpperAscii(TCommandParser::NextWord(rest)) == "_FOREACHPATH") c.ForeachPathSet = true;
    }
  }
  // Names are gathered first, so the second walk knows of names set only by later lines.
  c.Muted = true;
  WalkLines(c);
  c.Muted = false;
  CheckHeaders(c);
  for (const std::string& click : clicks) c.NeedSection(click, "--click clicks the button that runs");
  WalkLines(c);
  // Header findings came first; the reader wants the script's order.
  // Findings in other files (patch files) follow, in the order they were found.
  auto key = [](const TFinding& f) { return f.File == "Rules.txt" ? f.Line : INT32_MAX; };
  std::stable_sort(result.Findings.begin(), result.Findings.end(),
                   [&](const TFinding& a, const TFinding& b) { return key(a) < key(b); });
  return result;
}

TCheckResult CheckAddon(const std::vector<std::string>& clicks) {
  std::string data;
  try {
    data = fsys::ReadWholeFile("Rules.txt");
  } catch (const ScriptError& e) {
    TCheckResult result;
    result.Findings.push_back({"Rules.txt", 0, "", TSeverity::Error, e.Message()});
    return result;
  }
  TDecodedText decoded;
  try {
    decoded = DecodeTextFile(std::move(data), "Rules.txt");
  } catch (const ScriptError& e) {
    TCheckResult result;
    result.Findings.push_back({"Rules.txt", 0, "", TSeverity::Error, e.Message()});
    return result;
  }
  TStringList lines = SplitLines(decoded.Text);
  TCheckResult result = CheckScript(lines, clicks);
  // Rules.txt goes first in Files, ahead of the patch files the check read.
  result.Files.insert(result.Files.begin(), {"Rules.txt", decoded.Encoding});
  return result;
}
