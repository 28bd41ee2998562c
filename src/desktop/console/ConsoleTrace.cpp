#include "desktop/console/ConsoleTrace.h"

#include "engine/CommandParser.h"
#include "base/ScriptError.h"
#include "base/Text.h"

void TConsoleTrace::SectionEntered(const std::string& name) { running_.push_back({name, 0}); }

void TConsoleTrace::SectionLeft(const std::string&) {
  if (!running_.empty()) running_.pop_back();
}

void TConsoleTrace::LineStarting(const std::string& section, int line, const std::string& text) {
  if (!running_.empty()) running_.back().line = line;
  // The text form names the place in the caption; JSON has fields for it.
  std::vector<std::pair<std::string, std::string>> fields;
  if (output_.Json()) fields = PositionFields();
  if (text.find("${") != std::string::npos) {
    // The whole line with its references replaced; a reference that cannot
    // be replaced yet (a FOREACH variable, say) is the line's own business.
    try {
      fields.push_back({"expanded", TCommandParser::Expand(text)});
    } catch (const ScriptError& e) {
      fields.push_back({"expanded", "(" + e.Message() + ")"});
    }
  }
  output_.Event("line", output_.Json() ? section : section + text::Format(":%d", line), text, fields);
}

void TConsoleTrace::FailureIgnored(const std::string& what) { output_.Event("warning", "ignored", what, PositionFields()); }

std::vector<std::pair<std::string, std::string>> TConsoleTrace::PositionFields() const {
  if (running_.empty() || running_.back().line == 0) return {};
  const TPosition& at = running_.back();
  if (!output_.Json()) return {{"at", at.section + text::Format(":%d", at.line)}};
  return {{"section", at.section}, {"line", TConsoleOutput::Raw(text::IntToStr(at.line))}};
}
