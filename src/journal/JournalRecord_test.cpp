#include "journal/JournalRecord.h"

#include <gtest/gtest.h>

#include "base/ScriptError.h"

using namespace std::string_literals;

namespace {

std::string Journal(const std::vector<TJournalRecord>& records) {
  std::string text, check = journal::kFirstCheck;
  for (const TJournalRecord& r : records) text += journal::FormatLine(r, check, check);
  return text;
}

// The error ParseJournal raises, or "" when it reads the text.
std::string ParseError(const std::string& text) {
  std::string check;
  try {
    journal::ParseJournal(text, check);
  } catch (const ScriptError& e) {
    return e.Message();
  }
  return "";
}

std::vector<TJournalRecord> ThreeRecords() {
  return {TJournalRecord{1, "run", {}}.With("time", "2026-01-01 00:00:00 UTC"),
          TJournalRecord{2, "mkdir", {}}.With("path", "/g/override"),
          TJournalRecord{3, "write", {}}.With("path", "/g/override/a.itm")};
}

}  // namespace

TEST(JournalRecordTest, AnyNameAndTextComesBackExactly) {
  const struct {
    const char* field;  // "path" is a native name, "key" a Windows-1250 text
    std::string value;
  } cases[] = {
      {"path", "/hra/Zvuky a hudba/čeština.wav"},
      {"path", "quote \" backslash \\ end\\"},
      {"path", "line\nbreak\rcr\ttab\x01\x7F"s},
      {"path", "nul\0inside"s},
      {"path", "not utf-8: \xE8\xFF\xC3 end"},
      {"path", "overlong \xE0\x80\xAF and surrogate \xED\xA0\x80"},
      {"path", ""},
      {"path", "~ 0123456789abcdef"},
      {"key", "Software\\\xE8" "e\x9Atina"},    // čeština in Windows-1250
      {"key", "undefined \x81\x83\x88\x90\x98 bytes"},  // no character in the code page
      {"new", "value with \"quotes\" and ${VAR}"},
  };
  for (const auto& c : cases) {
    TJournalRecord record{7, "write", {}};
    record.With(c.field, c.value).With("backup", "7");
    std::string check;
    std::vector<TJournalRecord> read = journal::ParseJournal(Journal({record}), check);
    ASSERT_EQ(read.size(), 1u) << c.value;
    EXPECT_EQ(read[0].Get(c.field), c.value);
    EXPECT_EQ(read[0].Get("backup"), "7");
    EXPECT_EQ(read[0].number, 7);
    EXPECT_EQ(read[0].verb, "write");
  }
}

TEST(JournalRecordTest, LinesAreReadableUtf8Text) {
  TJournalRecord record{4, "regwrite", {}};
  record.With("key", "Software\\\xE8" "e\x9Atina").With("path", "/hra/čeština");
  std::string check;
  std::string line = journal::FormatLine(record, journal::kFirstCheck, check);
  EXPECT_EQ(line, "4 regwrite key=\"Software\\\\čeština\" path=\"/hra/čeština\" ~" + check + "\n");
}

TEST(JournalRecordTest, AJournalCutAtALineEndIsWholeButOneCutMidLineOrEditedIsRefused) {
  const std::string text = Journal(ThreeRecords());
  const size_t secondLine = text.find('\n') + 1;
  const size_t thirdLine = text.find('\n', secondLine) + 1;
  std::string edited = text;
  edited[edited.find("override")] = 'O';
  std::string lineRemoved = text.substr(0, secondLine) + text.substr(thirdLine);
  std::string swapped = text.substr(secondLine, thirdLine - secondLine) + text.substr(0, secondLine) +
                        text.substr(thirdLine);
  std::string noCheck = text.substr(0, secondLine) + "2 mkdir path=\"/g/override\"\n";
  std::string garbage = text + "\n";

  EXPECT_EQ(ParseError(text), "");
  EXPECT_EQ(ParseError(text.substr(0, thirdLine)), "");  // a run killed between two records
  EXPECT_EQ(ParseError(""), "");
  const struct {
    std::string text;
    std::string error;
  } damaged[] = {
      {text.substr(0, text.size() - 1), "line 3: the line is cut short"},
      {text.substr(0, thirdLine + 5), "line 3: the line is cut short"},
      {edited, "line 2: the line was changed, or a line before it was removed"},
      {lineRemoved, "line 2: the line was changed, or a line before it was removed"},
      {swapped, "line 1: the line was changed, or a line before it was removed"},
      {noCheck, "line 2: the line has no check value"},
      {garbage, "line 4: the line has no check value"},
  };
  for (const auto& d : damaged) EXPECT_EQ(ParseError(d.text), d.error) << d.text;
}

// Read to the last whole line, a journal whose only fault is a last line
// without its line end gives the records before it and where they end;
// anything damaged before the last line is still an error.
TEST(JournalRecordTest, ATornLastLineIsLeftOutWhenAskedAndNothingElseIs) {
  const std::string text = Journal(ThreeRecords());
  const size_t secondLine = text.find('\n') + 1;
  const size_t thirdLine = text.find('\n', secondLine) + 1;
  std::string editedThenTorn = text.substr(0, thirdLine + 5);
  editedThenTorn[editedThenTorn.find("override")] = 'O';
  const struct {
    std::string text;
    size_t records;      // read
    size_t wholeLength;  // where the whole lines end
    std::string error;   // or this
  } cases[] = {
      {text, 3, text.size(), ""},
      {text.substr(0, text.size() - 1), 2, thirdLine, ""},  // only its line end missing
      {text.substr(0, thirdLine + 5), 2, thirdLine, ""},
      {text.substr(0, 4), 0, 0, ""},                         // the first line torn
      {"", 0, 0, ""},
      {text.substr(0, secondLine - 1) + text.substr(secondLine), 0, 0,  // a line end lost inside
       "line 1: the line was changed, or a line before it was removed"},
      {editedThenTorn, 0, 0, "line 2: the line was changed, or a line before it was removed"},
  };
  for (const auto& c : cases) {
    std::string check;
    size_t whole = 12345;
    try {
      std::vector<TJournalRecord> read = journal::ParseJournal(c.text, check, &whole);
      EXPECT_EQ(c.error, "") << c.text;
      EXPECT_EQ(read.size(), c.records) << c.text;
      EXPECT_EQ(whole, c.wholeLength) << c.text;
      // The check value is the last whole line's: the next record chains to it.
      std::string wholeCheck;
      journal::ParseJournal(c.text.substr(0, whole), wholeCheck);
      EXPECT_EQ(check, wholeCheck);
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Message(), c.error) << c.text;
    }
  }
}

TEST(JournalRecordTest, ALineWithAValidCheckButBrokenFieldsIsRefused) {
  // A tool that recomputes check values still cannot slip in malformed fields.
  const char* bodies[] = {"x mkdir", "5 MKDIR", "5 mkdir path=/unquoted", "5 mkdir path=\"open",
                          "5 mkdir path=\"bad \\q escape\"", "5 mkdir  path=\"x\""};
  for (const char* body : bodies) {
    std::string check = journal::Hex64(journal::Hash64(body, journal::Hash64(journal::kFirstCheck)));
    EXPECT_NE(ParseError(std::string(body) + " ~" + check + "\n"), "") << body;
  }
  TJournalRecord later{5, "mkdir", {}}, earlier{4, "mkdir", {}};
  EXPECT_EQ(ParseError(Journal({later, earlier})), "line 2: record numbers out of order");
}
