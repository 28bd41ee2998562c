/*
 * Collects findings while a script is checked. Each Need method tests one word of a command. When
 * the word is a literal the checker can judge, a problem is appended through Report, for Rules.txt
 * at the current Line and Section, or through ReportIn, for another file. Muted suppresses all
 * reporting, and checks that touch files also need FileChecks. NeedVariable judges a name only
 * against names SetsVariable has recorded; once a computed name has been set, it stops reporting.
 */
#include "check/CheckContext.h"

#include "engine/CommandParser.h"
#include "base/ScriptError.h"
#include "base/Text.h"
#include "os/FileSystem.h"
#include "picture/Picture.h"
#include "tlk/PatchLoader.h"

void TCheckContext::Report(TSeverity severity, const std::string& text) {
  if (Muted) return;
  result_.Findings.push_back({"Rules.txt", Line, Section, severity, text});
}

void TCheckContext::ReportIn(const std::string& file, int line, TSeverity severity, const std::string& text) {
  if (Muted) return;
  result_.Findings.push_back({file, line, Section, severity, text});
}

void TCheckContext::NeedNumber(const std::string& word, const std::string& command, bool keepAllowed) {
  // A word that is not a literal is skipped, as its value is known only at run time. With
  // keepAllowed, a word Keeps accepts passes too.
  if (!IsLiteral(word) || (keepAllowed && Keeps(word))) return;
  int32_t value;
  if (!text::TryStrToInt(word, value))
    Report(TSeverity::Error, command + ": \"" + word + "\" is not a number (decimal, or hex after $ or 0x, 32 bits)");
}

void TCheckContext::NeedFontWord(const std::string& word, const std::string& command) {
  if (!IsLiteral(word) || Keeps(word)) return;
  size_t i = 0;
  while (i < word.size() && std::string("BIUS").find(text::UpperCp1250Char(word[i])) != std::string::npos) ++i;
  int32_t size;
  if (i < word.size() && !text::TryStrToInt(word.substr(i), size))
    Report(TSeverity::Error, command + ": font word \"" + word +
                                 "\" is not style letters (B, I, U, S) followed by a size in points");
}

void TCheckContext::NeedPicture(const std::string& word, const std::string& command) {
  // Muted is tested here too, so no file is read while muted. A blank word, or NONE in any case,
  // means no picture.
  if (Muted || !FileChecks || !IsLiteral(word) || text::Trim(word).empty() || text::UpperCp1250(word) == "NONE") return;
  if (!fsys::FileExists(word)) {
    Report(TSeverity::Error, command + ": picture \"" + word + "\" is not in the add-on");
    return;
  }
  try {
    TPicture::LoadFromFile(word);
  } catch (const std::exception& e) {
    // A ScriptError's Message keeps the whole text; other exceptions give what().
    std::string why = dynamic_cast<const ScriptError*>(&e) ? static_cast<const ScriptError&>(e).Message() : e.what();
    Report(TSeverity::Error, command + ": picture \"" + word + "\" cannot be shown: " + why);
  }
}

void TCheckContext::NeedSourceFile(const std::string& word, const std::string& command, TSeverity severity) {
  if (Muted || !FileChecks || !IsLiteral(word) || word.empty()) return;
  if (!fsys::FileExists(word)) Report(severity, command + ": file \"" + word + "\" is not in the add-on");
}

void TCheckContext::NeedSection(const std::string& name, const std::string& how) {
  if (!IsLiteral(name)) return;
  if (Sections.HeaderLine(name) < 0)
    Report(TSeverity::Error, how + " section [" + name + "], which does not exist" +
                                 (name != text::Trim(name) ? " (the name has blanks around it)" : ""));
}

void TCheckContext::NeedPatchFile(const std::string& word) {
  if (Muted || !FileChecks || !IsLiteral(word) || word.empty()) return;
  if (!fsys::FileExists(word)) {
    Report(TSeverity::Error, "PATCH2TLK: patch file \"" + word + "\" is not in the add-on");
    return;
  }
  // Each patch file is read once per context, with names compared case-insensitively. On a repeat,
  // insert's second is false and nothing is reported again.
  if (!checkedPatchFiles_.insert(text::UpperCp1250(word)).second) return;
  TDecodedText decoded;
  try {
    decoded = DecodeTextFile(fsys::ReadWholeFile(word), word);
  } catch (const ScriptError& e) {
    // Decoding errors already name the file and line, so only the command is put in front.
    Report(TSeverity::Error, "PATCH2TLK: " + e.Message());
    return;
  }
  result_.Files.push_back({word, decoded.Encoding});
  // Each header line on its own through the patch store's own reading.
  TStringList lines = SplitLines(decoded.Text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] != '>') continue;
    try {
      // Each header line goes through a fresh loader. An error is then tied to its own line, i + 1
      // counting from 1, and does not affect other lines.
      TPatchLoader().LoadPatchData(lines[i]);
    } catch (const ScriptError& e) {
      ReportIn(word, static_cast<int>(i) + 1, TSeverity::Error, "header line \"" + lines[i] + "\": " + e.Message());
    }
  }
}

void TCheckContext::SetsVariable(const std::string& word, bool expanded) {
  // A computed name could set any variable, so NeedVariable stops reporting from then on.
  if (expanded && !IsLiteral(word))
    DynamicSetName = true;
  else
    SetNames.insert(text::UpperCp1250(word));
}

void TCheckContext::NoMoreWords(std::string rest, const std::string& command, const std::string& hint) {
  std::string ignored;
  // NextWord takes words off rest; the loop ends at the first empty word.
  for (std::string word = TCommandParser::NextWord(rest); !word.empty(); word = TCommandParser::NextWord(rest))
    ignored += (ignored.empty() ? "" : " ") + word;
  if (!ignored.empty()) Report(TSeverity::Warning, command + " ignores \"" + ignored + "\"" + hint);
}

namespace {

// Variables the program itself reads or sets; a script may use them unset.
bool IsReserved(const std::string& upper) {
  static const char* const kReserved[] = {"_TITLE",  "_TARGETPATH", "_INFO",           "_IMAGE",
                                          "_PROGRESS", "_CMD_PARAMS", "_FOREACHPATH", "_STRREF",
                                          "_TLK_STYLE", "_TLK_ENTER_TYPE", "_TLK_PROGRESS_POINTS"};
  for (const char* name : kReserved)
    if (upper == name) return true;
  // rfind from position 0 tests a prefix, so every name starting with AUTOREPLACE counts as
  // reserved.
  return upper.rfind("AUTOREPLACE", 0) == 0;
}

}  // namespace

void TCheckContext::NeedVariable(const std::string& name) {
  if (Muted || DynamicSetName || !IsLiteral(name)) return;
  std::string upper = text::UpperCp1250(name);
  // Names are compared upper-cased in Windows-1250, the same form SetsVariable stores.
  if (IsReserved(upper) || SetNames.count(upper)) return;
  Report(TSeverity::Error, "variable " + name + " is used, but no line of the script sets it");
}
