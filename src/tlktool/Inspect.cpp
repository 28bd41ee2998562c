// tlktool info and show: a table's header, counts and problems; entries.

#include <cstdio>
#include <map>

#include "base/ScriptError.h"
#include "base/Text.h"
#include "base/CodePage.h"
#include "tlktool/Subcommands.h"
#include "tlktool/TableReader.h"

namespace tlktool {

namespace {

// Control characters, quotes and backslashes escaped; everything else as
// UTF-8. With json, the escapes are JSON's.
std::string Quoted(std::string_view ansi, bool json) {
  std::string out = "\"";
  for (char c : codepage::Cp1250ToUtf8(ansi)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, json ? "\\u%04x" : "\\x%02x", static_cast<unsigned char>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string SoundName(const tlk::TRecord& record) {
  std::string_view field(record.SoundResRef, tlk::kResRefSize);
  return std::string(field.substr(0, field.find('\0')));
}

void PrintHeader(const tlk::THeader& header, int64_t fileSize, std::ostream& out) {
  out << "signature:   " << Quoted(std::string_view(header.Signature, 4), false) << "\n"
      << "version:     " << Quoted(std::string_view(header.Version, 4), false) << "\n"
      << "language:    " << header.LanguageId << "\n"
      << "entries:     " << header.StringCount << "\n"
      << "texts at:    " << header.StringEntriesOffset << "\n"
      << "file size:   " << fileSize << "\n";
}

}  // namespace

int RunInfo(const TInfoOptions& options, TConsole& console) {
  TTableReader table(options.Table);
  std::ostream& out = console.out;
  out << "table:       " << codepage::Cp1250ToUtf8(options.Table) << "\n";
  PrintHeader(table.Header(), table.FileSize(), out);
  const std::vector<std::string> problems = table.Problems();
  if (!problems.empty()) {
    out << "problems:    " << problems.size() << "\n";
    for (const std::string& problem : problems) out << "  " << codepage::Cp1250ToUtf8(problem) << "\n";
    return 1;
  }
  std::map<uint32_t, int32_t> flagCounts;
  int32_t withSound = 0;
  for (int32_t n = 0; n < table.Count(); ++n) {
    const tlk::TRecord record = table.Record(n);
    ++flagCounts[record.Flags];
    if (record.SoundResRef[0] != '\0') ++withSound;
  }
  out << "text bytes:  " << table.TextsSize() << "\n"
      << "with sound:  " << withSound << "\n";
  for (const auto& [flags, count] : flagCounts)
    out << "flags " << flags << ":" << std::string(flags < 10 ? 5 : 1, ' ') << count << "\n";
  out << "problems:    none\n";
  return 0;
}

int RunShow(const TShowOptions& options, TConsole& console) {
  TTableReader table(options.Table);
  table.Check();
  for (const TEntryRange& range : options.Ranges)
    if (range.Last >= table.Count())
      throw ScriptError(text::Format("File: %s\rentry %d is not in the table (it has %d entries)",
                                     options.Table.c_str(), range.Last, table.Count()));
  std::ostream& out = console.out;
  bool first = true;
  if (options.Json) out << "[";
  for (const TEntryRange& range : options.Ranges) {
    for (int32_t n = range.First; n <= range.Last; ++n) {
      const tlk::TRecord record = table.Record(n);
      const std::string sound = Quoted(SoundName(record), options.Json);
      const std::string text = Quoted(table.Text(n), options.Json);
      if (options.Json) {
        out << (first ? "\n" : ",\n") << "  {\"number\": " << n << ", \"flags\": " << record.Flags
            << ", \"sound\": " << sound << ", \"volume\": " << record.VolumeVariance
            << ", \"pitch\": " << record.PitchVariance << ", \"text\": " << text << "}";
      } else {
        out << n << " flags=" << record.Flags << " sound=" << sound << " volume=" << record.VolumeVariance
            << " pitch=" << record.PitchVariance << " text=" << text << "\n";
      }
      first = false;
    }
  }
  if (options.Json) out << (first ? "]\n" : "\n]\n");
  return 0;
}

}  // namespace tlktool
