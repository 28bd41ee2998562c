/*
 * Prints the result of a check run, first one record per checked file with the encoding it was
 * read as, then one record per finding. JSON mode writes one object per line, and a line or
 * section that is missing becomes null. Text mode writes "file:line [section] severity: text"
 * lines converted from Windows-1250 to UTF-8, followed by a count of errors and warnings.
 */
#include "desktop/console/ConsoleCheckReport.h"

#include <string>

#include "base/Text.h"
#include "base/CodePage.h"
#include "desktop/console/ConsoleDesktop.h"

namespace {

const char* SeverityName(TSeverity severity) { return severity == TSeverity::Error ? "error" : "warning"; }

void Put(std::FILE* out, const std::string& ansi) { std::fputs(codepage::Cp1250ToUtf8(ansi).c_str(), out); }

}  // namespace

void PrintCheckReport(const TCheckResult& result, bool json, std::FILE* out) {
  using Json = TConsoleOutput;
  for (const TCheckedFile& file : result.Files) {
    if (json)
      std::fputs(("{\"event\":\"encoding\",\"file\":" + Json::JsonString(file.File) +
                  ",\"encoding\":" + Json::JsonString(EncodingName(file.Encoding)) + "}\n")
                     .c_str(),
                 out);
    else
      Put(out, file.File + ": read as " + EncodingName(file.Encoding) + "\n");
  }
  int errors = 0, warnings = 0;
  for (const TFinding& f : result.Findings) {
    (f.Severity == TSeverity::Error ? errors : warnings)++;
    if (json) {
      std::string line = "{\"event\":\"finding\",\"file\":" + Json::JsonString(f.File) +
                         ",\"line\":" + (f.Line > 0 ? text::IntToStr(f.Line) : std::string("null")) +
                         ",\"section\":" + (f.Section.empty() ? std::string("null") : Json::JsonString(f.Section)) +
                         ",\"severity\":\"" + SeverityName(f.Severity) + "\",\"text\":" + Json::JsonString(f.Text) + "}\n";
      std::fputs(line.c_str(), out);
    } else {
      std::string where = f.File + (f.Line > 0 ? ":" + text::IntToStr(f.Line) : std::string());
      if (!f.Section.empty()) where += " [" + f.Section + "]";
      Put(out, where + " " + SeverityName(f.Severity) + ": " + f.Text + "\n");
    }
  }
  // The summary is written only in text mode; the JSON stream has findings alone.
  if (!json) Put(out, text::Format("%d error(s), %d warning(s)\n", errors, warnings));
  std::fflush(out);
}
