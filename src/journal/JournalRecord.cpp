/*
 * Encodes and decodes journal lines of the form number, verb, name="value" fields, then " ~" and a
 * check value. Values are quoted so that any byte comes back exactly, and Windows-1250 fields are
 * stored as UTF-8. AppendLine hashes each line's body, seeded with the previous line's check, and
 * ParseJournal recomputes the same chain starting from kFirstCheck, so an edited or removed line
 * shows as a mismatch. ParseBody and Unquote read back what AppendLine and AppendQuoted wrote.
 * Their errors are ScriptErrors, which ParseJournal prefixes with the line number.
 */
#include "journal/JournalRecord.h"

#include <algorithm>
#include <cstdio>

#include "base/ScriptError.h"
#include "base/Text.h"
#include "base/CodePage.h"

namespace {

const char kHexDigits[] = "0123456789abcdef";

// Fields holding Windows-1250 text: registry places and values, EXEC's file and parameters.
const char* const kCp1250Fields[] = {"key", "name", "new", "data", "file", "params"};

// Writes a byte as a four-character escape, so 0x1B becomes \x1b; Unquote turns it back into the
// same byte.
void AppendHexByte(std::string& out, unsigned char c) {
  out += "\\x";
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 15];
}

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // A sequence cut off by the end of the string counts as invalid.
  if (len == 0 || i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  // Overlong three- and four-byte forms and surrogates are no text either.
  unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
  // Examples: E0 80 80 is an overlong form, ED A0 80 is a surrogate, and F4 90 80 80 lies beyond
  // U+10FFFF; each of these returns 0.
  if (c == 0xE0 && c1 < 0xA0) return 0;
  if (c == 0xED && c1 >= 0xA0) return 0;
  if (c == 0xF0 && c1 < 0x90) return 0;
  if (c == 0xF4 && c1 >= 0x90) return 0;
  return len;
}

[[noreturn]] void Malformed(const std::string& what) { throw ScriptError(what); }

}  // namespace

bool TJournalRecord::Has(std::string_view name) const {
  for (const auto& field : fields)
    if (field.first == name) return true;
  return false;
}

const std::string& TJournalRecord::Get(std::string_view name) const {
  // Fields are searched in order, so with a repeated name the first one wins; a missing field is
  // an error that names the verb.
  for (const auto& field : fields)
    if (field.first == name) return field.second;
  throw ScriptError(verb + " record without " + std::string(name));
}

int64_t TJournalRecord::GetNumber(std::string_view name) const {
  const std::string& text = Get(name);
  // Worked cases: "-42" skips the sign and passes, while "-", "" and "4.2" are rejected, and
  // longer than 19 characters is refused.
  size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (i == text.size() || text.size() > 19) Malformed("bad number in " + std::string(name));
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') Malformed("bad number in " + std::string(name));
  return std::stoll(text);
}

namespace journal {

// The check value that the chain starts from, standing in for the line before the first.
const char kFirstCheck[] = "0000000000000000";

bool IsCp1250Field(std::string_view name) {
  for (const char* field : kCp1250Fields)
    if (name == field) return true;
  return false;
}

uint64_t Hash64(std::string_view data, uint64_t seed) {
  uint64_t hash = seed;
  for (char c : data) {
    hash ^= static_cast<unsigned char>(c);
    // An FNV-1a step: each byte is mixed in by xor and then multiplied by the 64-bit FNV prime, so
    // the result depends on byte order as well as content.
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex64(uint64_t value) {
  std::string text(16, '0');
  // Fills from the last digit, four bits at a time, so the text is always 16 lowercase digits,
  // zero padded; ParseJournal's length test of 18 relies on this.
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kHexDigits[value & 15];
  return text;
}

namespace {

// Backslash and quote are excluded so that they get escaped, which lets Unquote find the closing
// quote.
bool PlainByte(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != '"'; }

// Quote's work, appended to out: a journal line is built in one string.
void AppendQuoted(std::string& out, std::string_view value, bool cp1250) {
  out += '"';
  for (size_t i = 0; i < value.size(); ++i) {
    // Runs of plain characters (most of every name) go over at once.
    size_t run = i;
    while (run < value.size() && PlainByte(static_cast<unsigned char>(value[run]))) ++run;
    if (run > i) {
      out.append(value.data() + i, run - i);
      i = run;
      // Without this break, the byte after the run would be read past the end of value.
      if (i == value.size()) break;
    }
    unsigned char c = static_cast<unsigned char>(value[i]);
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      AppendHexByte(out, c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (cp1250) {
      // A byte the code page leaves undefined would not come back from UTF-8.
      std::string utf8 = codepage::Cp1250ToUtf8(value.substr(i, 1));
      if (codepage::Utf8ToCp1250(utf8) == value.substr(i, 1) && utf8 != "?")
        out += utf8;
      else
        AppendHexByte(out, c);
    } else if (size_t len = Utf8SequenceLength(value, i)) {
      // In a UTF-8 field, a valid sequence is copied whole and i is left on its last byte, because
      // the loop's increment steps past it; a stray byte becomes \xHH, so any value round-trips.
      out.append(value.substr(i, len));
      i += len - 1;
    } else {
      AppendHexByte(out, c);
    }
  }
  out += '"';
}

}  // namespace

std::string Quote(std::string_view value, bool cp1250) {
  std::string out;
  AppendQuoted(out, value, cp1250);
  return out;
}

std::string Unquote(std::string_view text, bool cp1250, size_t& used) {
  if (text.empty() || text[0] != '"') Malformed("a value without quotes");
  std::string out;
  size_t i = 1;
  for (;;) {
    if (i >= text.size()) Malformed("a value without its closing quote");
    char c = text[i];
    if (c == '"') break;
    // The writer escapes every control byte, so a raw one means the line did not come from
    // AppendLine.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) Malformed("a control character in a value");
    if (c == '\\') {
      if (i + 1 >= text.size()) Malformed("a broken escape in a value");
      char e = text[i + 1];
      i += 2;
      switch (e) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
          // i now points at the first hex digit; both digits must be present and be hex, so \x1b
          // gives 0x1B.
          int high = i + 1 < text.size() ? text::HexDigit(text[i]) : -1;
          int low = high >= 0 ? text::HexDigit(text[i + 1]) : -1;
          if (low < 0) Malformed("a broken escape in a value");
          out += static_cast<char>(high * 16 + low);
          i += 2;
          break;
        }
        default: Malformed("a broken escape in a value");
      }
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
      ++i;
      continue;
    }
    size_t len = Utf8SequenceLength(text, i);
    if (len == 0) Malformed("a value that is not UTF-8");
    std::string_view sequence = text.substr(i, len);
    // A Windows-1250 field gets its code-page byte back, while other fields keep the UTF-8.
    out += cp1250 ? codepage::Utf8ToCp1250(sequence) : std::string(sequence);
    i += len;
  }
  // used tells ParseBody where the next field starts, which is just past the closing quote.
  used = i + 1;
  return out;
}

std::string FormatLine(const TJournalRecord& record, const std::string& previousCheck, std::string& check) {
  std::string line;
  AppendLine(line, record, previousCheck, check);
  return line;
}

void AppendLine(std::string& out, const TJournalRecord& record, const std::string& previousCheck, std::string& check) {
  // Only the part appended here is hashed, so out may already hold earlier deferred lines.
  size_t start = out.size();
  out += std::to_string(record.number);
  out += ' ';
  out += record.verb;
  for (const auto& [name, value] : record.fields) {
    out += ' ';
    out += name;
    out += '=';
    AppendQuoted(out, value, IsCp1250Field(name));
  }
  // The check covers the body without the " ~", seeded with the hash of the previous check, so
  // each line's value depends on every line before it.
  check = Hex64(Hash64(std::string_view(out).substr(start), Hash64(previousCheck)));
  out += " ~";
  out += check;
  out += '\n';
}

namespace {

TJournalRecord ParseBody(std::string_view body) {
  TJournalRecord record;
  size_t i = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
  // At most 18 digits are accepted, so stoll cannot overflow, and a blank must follow: "7 run"
  // passes, while "7run" and "7" fail.
  if (i == 0 || i > 18 || i >= body.size() || body[i] != ' ') Malformed("no record number");
  record.number = std::stoll(std::string(body.substr(0, i)));
  size_t verbStart = ++i;
  while (i < body.size() && body[i] >= 'a' && body[i] <= 'z') ++i;
  if (i == verbStart) Malformed("no record kind");
  record.verb = std::string(body.substr(verbStart, i - verbStart));
  // After the verb only blank-separated name="value" fields may follow; a record with no fields is
  // valid.
  while (i < body.size()) {
    if (body[i] != ' ') Malformed("fields not separated by a blank");
    size_t nameStart = ++i;
    while (i < body.size() && body[i] >= 'a' && body[i] <= 'z') ++i;
    if (i == nameStart || i >= body.size() || body[i] != '=') Malformed("a field without a name");
    std::string name(body.substr(nameStart, i - nameStart));
    ++i;
    size_t used = 0;
    std::string value = Unquote(body.substr(i), IsCp1250Field(name), used);
    i += used;
    // Duplicate names are all kept, and Get returns the first of them.
    record.fields.emplace_back(std::move(name), std::move(value));
  }
  return record;
}

}  // namespace

std::vector<TJournalRecord> ParseJournal(std::string_view text, std::string& lastCheck, size_t* wholeLength) {
  std::vector<TJournalRecord> records;
  std::string check = kFirstCheck;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    ++lineNumber;
    auto fail = [&](const std::string& what) { throw ScriptError(text::Format("line %d: ", lineNumber) + what); };
    size_t end = text.find('\n', start);
    // A last line with no newline is torn: when wholeLength is given it is left out and its start
    // is reported, and otherwise it is an error.
    if (end == std::string::npos) {
      if (!wholeLength) fail("the line is cut short");
      break;
    }
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // rfind takes the last " ~", so a value containing " ~" cannot be mistaken for the check; the
    // 18 is the two marker characters plus 16 hex digits.
    size_t mark = line.rfind(" ~");
    if (mark == std::string::npos || line.size() - mark != 18) fail("the line has no check value");
    std::string_view body = line.substr(0, mark);
    std::string expected = Hex64(Hash64(body, Hash64(check)));
    if (line.substr(mark + 2) != expected) fail("the line was changed, or a line before it was removed");
    check = expected;
    try {
      records.push_back(ParseBody(body));
    } catch (const ScriptError& e) {
      fail(e.Message());
    }
    // Numbers must strictly rise from line to line, but gaps between them are accepted.
    if (records.size() > 1 && records.back().number <= records[records.size() - 2].number)
      fail("record numbers out of order");
  }
  // For an empty text lastCheck stays kFirstCheck, so the next line written starts the chain.
  lastCheck = check;
  // start stands past the last whole line, so *wholeLength equals text.size() when no line is
  // torn.
  if (wholeLength) *wholeLength = std::min(start, text.size());
  return records;
}

}  // namespace journal
