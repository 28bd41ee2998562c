#pragma once
// One line of the install journal, and the journal's text form.
//
// A line is: number, verb, fields name="value", then " ~" and a check value:
//
//   7 write path="/home/ann/Game/override/sword.itm" backup="7" ~3f0c9a81d2e4b617
//
// Numbers rise from line to line. Values are quoted; inside them \\, \", \n,
// \r, \t and \xHH stand for a backslash, a quote, control bytes and bytes
// that are no text. Names on disk keep their UTF-8; the registry's and the
// script's texts (Windows-1250) are written as UTF-8 and read back exactly.
// The check value chains each line to the one before it, so a line edited,
// removed or moved by hand is found, and a line cut short has none.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TJournalRecord {
  int64_t number = 0;
  std::string verb;
  std::vector<std::pair<std::string, std::string>> fields;  // values as the program holds them

  TJournalRecord& With(std::string name, std::string value) {
    if (fields.empty()) fields.reserve(4);  // the most any record has but a registry note
    fields.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  bool Has(std::string_view name) const;
  // The value; raises a ScriptError naming the field when it is missing.
  const std::string& Get(std::string_view name) const;
  int64_t GetNumber(std::string_view name) const;
};

namespace journal {

// The check value that comes before the first line.
extern const char kFirstCheck[];

// The line for a record (with its line end), chained to the previous line's
// check value; check receives this line's.
std::string FormatLine(const TJournalRecord& record, const std::string& previousCheck, std::string& check);
// The same line appended to out.
void AppendLine(std::string& out, const TJournalRecord& record, const std::string& previousCheck, std::string& check);

// Reads a whole journal. Raises a ScriptError "line N: what is wrong" for
// anything that is not exactly a chain of whole lines as FormatLine writes them.
// With wholeLength, a last line without its line end (an append cut short by
// a full disk or a power cut) is not an error: reading stops before it and
// wholeLength receives the length of the whole lines (the text's length when
// the last line is whole).
std::vector<TJournalRecord> ParseJournal(std::string_view text, std::string& lastCheck,
                                         size_t* wholeLength = nullptr);

// Field texts that are Windows-1250 (the others are native names and numbers).
bool IsCp1250Field(std::string_view name);

// The value quoted and escaped, and back; Unquote raises on a malformed value.
std::string Quote(std::string_view value, bool cp1250);
std::string Unquote(std::string_view quoted, bool cp1250, size_t& used);

// 64-bit FNV-1a, for the check values.
uint64_t Hash64(std::string_view data, uint64_t seed = 14695981039346656037ull);
std::string Hex64(uint64_t value);

}  // namespace journal
