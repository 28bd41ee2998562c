/*
 * Tests the PATCH2TLK command by running script lines through a real command parser against files
 * in a temporary folder. SetUp writes a three-entry source table and a patch for entry 1. Each
 * test then runs a section and reads the written table back with ParseWritten. It checks entry
 * text and flags, the progress variables and repaint count, and the exact wrapped error texts.
 * Patches and variables live in global stores that persist across Run calls within one test, and
 * constructing a TProgramStores empties them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ProgramStores.h"
#include "base/ScriptError.h"
#include "commands/ScriptCommands.h"
#include "engine/CommandParser.h"
#include "engine/StringParams.h"
#include "os/FileSystem.h"
#include "support/FakeSystemServices.h"
#include "support/RecordingDesktop.h"
#include "support/TlkTables.h"
#include "tlk/PatchLoader.h"
#include "ui/MainForm.h"

namespace {

using tlktest::ParseWritten;
using tlktest::ReadFile;
using tlktest::TSourceEntry;
using tlktest::WriteFile;

class Patch2TlkCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Entry 1's patched text has a single line break, which the command rewrites according to
    // _TLK_STYLE and _TLK_ENTER_TYPE; with no setting it becomes "\r\n".
    WriteFile("source.tlk", tlktest::BuildTable({{1, "", 0, 0, "zero"}, {1, "", 0, 0, "one"}, {1, "", 0, 0, "two"}}));
    WriteFile("patch.txt", ">1\nPatched\ntext <tag>");
  }

  // Runs the lines as a section; returns the error text, or "" when none.
  std::string Run(const std::vector<std::string>& body) {
    lines = {"[Go]"};
    lines.insert(lines.end(), body.begin(), body.end());
    // A new parser is built on each call, over the shared lines and the one command set; variables
    // set by earlier calls stay.
    TCommandParser parser(lines, commands);
    try {
      parser.RunSection("Go");
    } catch (const ScriptError& e) {
      return e.Message();
    }
    return "";
  }

  // Entry 1 of out.tlk after the lines ran.
  tlktest::TWrittenTable::Entry EntryOne(const std::vector<std::string>& body) {
    // Setting _STRREF to no keeps the "1: " prefix off, and the caller's settings run before the
    // command so they are in force when it writes.
    std::vector<std::string> all = {"SET _STRREF no"};
    all.insert(all.end(), body.begin(), body.end());
    all.push_back("PATCH2TLK patch.txt source.tlk out.tlk");
    std::string error = Run(all);
    EXPECT_EQ(error, "");
    tlktest::TWrittenTable t = ParseWritten(ReadFile("out.tlk"));
    // An empty entry is returned when the table is short, so the test fails on the comparison
    // rather than on an out-of-range index.
    return t.entries.size() > 1 ? t.entries[1] : tlktest::TWrittenTable::Entry{};
  }

  TProgramStores stores;  // empty for each test
  // The tests' relative file names resolve into this folder, as folder.Names() at the end of the
  // error test shows.
  TTempFolder folder;
  // Counts window repaints; each progress step of PATCH2TLK adds one.
  TRecordingDesktop desktop;
  TMainForm form{desktop, "Setup"};
  TFakeSystemServices fakes;
  TScriptCommands commands{form, fakes};
  TStringList lines;
};

// The command word matches in any letter case, extra blanks between words are skipped, and words
// after the third are ignored. With _STRREF set to yes, entry 1 gets its index as a "1: " prefix.
// The progress variable ends at 100 after 100 steps, each of which repaints.
TEST_F(Patch2TlkCommandTest, ThreeWordsPatchTheSourceIntoTheTarget) {
  GlobalParams().SetParam("_STRREF", "yes");
  ASSERT_EQ(Run({"  patch2tlk   patch.txt  source.tlk  out.tlk  ignored words "}), "");
  tlktest::TWrittenTable t = ParseWritten(ReadFile("out.tlk"));
  ASSERT_EQ(t.entries.size(), 3u);
  EXPECT_EQ(t.entries[0].text, "zero");
  EXPECT_EQ(t.entries[1].text, "1: Patched\r\ntext <tag>");
  EXPECT_EQ(t.entries[1].flags, 3u);
  EXPECT_EQ(t.entries[2].text, "two");
  EXPECT_EQ(GlobalParams().GetParam("_PROGRESS", ""), "100");
  EXPECT_EQ(desktop.repaints, 100);
}

// _STRREF is "yes" in any letter case, or anything else; unset, only a
// table without a patched entry in it is written.
TEST_F(Patch2TlkCommandTest, StrRefVariableDecidesThePrefix) {
  const struct {
    std::vector<std::string> settings;
    std::string text;  // of entry 1
  } cases[] = {
      {{"SET _STRREF yes"}, "1: Patched\r\ntext <tag>"},
      {{"SET _STRREF YES"}, "1: Patched\r\ntext <tag>"},
      {{"SET _STRREF Yes"}, "1: Patched\r\ntext <tag>"},
      {{"SET _STRREF no"}, "Patched\r\ntext <tag>"},
      {{"SET _STRREF y"}, "Patched\r\ntext <tag>"},
      {{"SET _STRREF yes please"}, "Patched\r\ntext <tag>"},
      {{"SET _STRREF 1"}, "Patched\r\ntext <tag>"},
  };
  for (const auto& c : cases) {
    // Emptying the stores per case means no _STRREF value from an earlier case can leak into this
    // one.
    TProgramStores fresh;  // empty stores from here on
    std::vector<std::string> body = c.settings;
    body.push_back("PATCH2TLK patch.txt source.tlk out.tlk");
    ASSERT_EQ(Run(body), "") << c.settings[0];
    EXPECT_EQ(ParseWritten(ReadFile("out.tlk")).entries.at(1).text, c.text) << c.settings[0];
  }
  TProgramStores fresh;
  WriteFile("far.txt", ">7\nbeyond the table");
  // The run succeeds with _STRREF unset because entry 7 lies beyond the three-entry table, so
  // nothing is patched. The same unset variable is an error when an entry is patched, as
  // ErrorsCarryTheirWrapping shows.
  EXPECT_EQ(Run({"PATCH2TLK far.txt source.tlk out.tlk"}), "");
  EXPECT_FALSE(GlobalParams().Exists("_STRREF"));
}

// Each progress step adds _TLK_PROGRESS_POINTS div 100 to _PROGRESS as it
// stands, and the window shows it.
TEST_F(Patch2TlkCommandTest, ProgressAdvancesTheVariableFromItsValue) {
  GlobalParams().SetParam("_STRREF", "no");
  ASSERT_EQ(Run({"SET _PROGRESS 5", "SET _TLK_PROGRESS_POINTS 250"}), "");
  // Resetting the count makes the next check cover only the PATCH2TLK run, not the SET run before
  // it.
  desktop.repaints = 0;
  ASSERT_EQ(Run({"PATCH2TLK patch.txt source.tlk out.tlk"}), "");
  // Worked: 250 div 100 = 2 per step; 5 + 100 × 2 = 205.
  EXPECT_EQ(GlobalParams().GetParam("_PROGRESS", ""), "205");  // 3 entries: 100 steps of 2
  EXPECT_EQ(desktop.repaints, 100);
  // Worked: 2147483647 + 100 × 1 = 2147483747, which is 2^32 too large for 32 bits; 2147483747 −
  // 4294967296 = −2147483549.
  ASSERT_EQ(Run({"SET _PROGRESS 2147483647", "SET _TLK_PROGRESS_POINTS 100", "PATCH2TLK patch.txt source.tlk out.tlk"}), "");
  EXPECT_EQ(GlobalParams().GetParam("_PROGRESS", ""), "-2147483549") << "wraps as a 32-bit number";

  // A value that is no number stops the write at its first step; the target is not made.
  GlobalParams().SetParam("_PROGRESS", "half");
  // Removing the earlier output lets the check below prove that the failing run created no file.
  std::filesystem::remove("out.tlk");
  EXPECT_EQ(Run({"PATCH2TLK patch.txt source.tlk out.tlk"}),
            "Chyba na radku 2 - File: out.tlk\r'half' is not a valid integer value");
  EXPECT_FALSE(fsys::FileExists("out.tlk"));
}

TEST_F(Patch2TlkCommandTest, WhichWordIsSourceAndWhichIsTarget) {
  // A table with no entries; its last field equals the 20 bytes of the header itself (8 + 3 × 4).
  const std::string headerOnly = std::string("TLK V3.0") + tlktest::Le32(0) + tlktest::Le32(0) + tlktest::Le32(20);
  const struct {
    const char* line;
    const char* target;
    bool fromSource;
  } cases[] = {
      {"PATCH2TLK patch.txt two.tlk", "two.tlk", false},
      {"PATCH2TLK patch.txt source.tlk ${EMPTY}", "source.tlk", false},  // overwrites the source, from nothing
      {"PATCH2TLK patch.txt ${EMPTY} three.tlk", "three.tlk", false},
      {"PATCH2TLK patch.txt ${SPACED} ${SPACED}2", "my table.tlk2", true},
  };
  for (const auto& c : cases) {
    // Both tables are rewritten for each case because the second case overwrites source.tlk.
    WriteFile("source.tlk", tlktest::BuildTable({{1, "", 0, 0, "zero"}, {1, "", 0, 0, "one"}}));
    WriteFile("my table.tlk", tlktest::BuildTable({{1, "", 0, 0, "zero"}, {1, "", 0, 0, "one"}}));
    // "SET EMPTY" with no value makes EMPTY empty. An empty third word counts as absent, so the
    // second word becomes the target, while a value containing a blank stays one word after
    // expansion.
    ASSERT_EQ(Run({"SET _STRREF no", "SET EMPTY", "SET SPACED my table.tlk", c.line}), "") << c.line;
    std::string written = ReadFile(c.target);
    if (c.fromSource)
      EXPECT_EQ(ParseWritten(written).entries.at(1).text, "Patched\r\ntext <tag>") << c.line;
    else
      EXPECT_EQ(written, headerOnly) << c.line;
  }
}

// Flags depend only on the style: BG2 in any case gives 7, and anything else gives 3. The style's
// default break is LF for BG2 and CRLF otherwise. _TLK_ENTER_TYPE in any case overrides it with
// CRLF, LF, CR or a space. The unknown word TAB falls back to the style's default.
TEST_F(Patch2TlkCommandTest, StyleAndEnterTypeChooseBreaksAndMarking) {
  const struct {
    std::vector<std::string> settings;
    std::string text;
    uint32_t flags;
  } cases[] = {
      {{}, "Patched\r\ntext <tag>", 3},
      {{"SET _TLK_STYLE BG1"}, "Patched\r\ntext <tag>", 3},
      {{"SET _TLK_STYLE bg2"}, "Patched\ntext <tag>", 7},
      {{"SET _TLK_STYLE BG3"}, "Patched\r\ntext <tag>", 3},
      {{"SET _TLK_STYLE BG2", "SET _TLK_ENTER_TYPE crlf"}, "Patched\r\ntext <tag>", 7},
      {{"SET _TLK_STYLE BG1", "SET _TLK_ENTER_TYPE LF"}, "Patched\ntext <tag>", 3},
      {{"SET _TLK_ENTER_TYPE Cr"}, "Patched\rtext <tag>", 3},
      {{"SET _TLK_STYLE BG2", "SET _TLK_ENTER_TYPE SPACE"}, "Patched text <tag>", 7},
      {{"SET _TLK_STYLE BG2", "SET _TLK_ENTER_TYPE TAB"}, "Patched\ntext <tag>", 7},
  };
  for (const auto& c : cases) {
    TProgramStores fresh;  // empty stores from here on
    auto entry = EntryOne(c.settings);
    EXPECT_EQ(entry.text, c.text) << ::testing::PrintToString(c.settings);
    EXPECT_EQ(entry.flags, c.flags) << ::testing::PrintToString(c.settings);
  }
}

// Only variables whose names start with AUTOREPLACE, in any case, count. The value's first
// character separates the from text and the to text, and the to text runs to the end even if the
// separator occurs again. Matching ignores letter case, since Dog becomes cat. With only one
// separator, /CAT turns cat into CAT. A value of x alone changes nothing. In the last case, B was
// defined first, so cat→bird runs before dog→cat and the new cat survives.
TEST_F(Patch2TlkCommandTest, AutoReplaceVariablesGivePairsInDefinitionOrder) {
  WriteFile("patch.txt", ">1\ncat and Dog, a|b and x");
  const struct {
    std::vector<std::string> settings;
    std::string text;
  } cases[] = {
      {{"SET AUTOREPLACE /cat/dog"}, "dog and Dog, a|b and x"},
      {{"SET AUTOREPLACE1 |a|b|c"}, "cb|ct b|cnd Dog, b|c|b b|cnd x"},
      {{"SET AUTOREPLACEX /CAT"}, "CAT and Dog, a|b and x"},
      {{"SET AUTOREPLACE x"}, "cat and Dog, a|b and x"},
      {{"SET MYAUTOREPLACE /cat/dog", "SET AUTO_REPLACE /cat/dog"}, "cat and Dog, a|b and x"},
      {{"SET autoreplaceA /dog/cat", "SET AUTOREPLACEB /cat/bird"}, "bird and bird, a|b and x"},
      // Redefined: keeps its first place, so dog->cat still runs before cat->bird.
      {{"SET AUTOREPLACEA /x/y", "SET AUTOREPLACEB /cat/bird", "SET AUTOREPLACEA /dog/cat"}, "bird and bird, a|b and x"},
      {{"SET AUTOREPLACEB /cat/bird", "SET AUTOREPLACEA /dog/cat"}, "bird and cat, a|b and x"},
  };
  for (const auto& c : cases) {
    TProgramStores fresh;  // empty stores from here on
    EXPECT_EQ(EntryOne(c.settings).text, c.text) << ::testing::PrintToString(c.settings);
  }
}

TEST_F(Patch2TlkCommandTest, PatchesAccumulateOverCommands) {
  WriteFile("second.txt", ">2\nsecond two\n>1\nsecond one");
  ASSERT_EQ(Run({"SET _STRREF no", "PATCH2TLK patch.txt source.tlk a.tlk", "PATCH2TLK second.txt source.tlk b.tlk",
                 "PATCH2TLK empty.txt source.tlk c.tlk"}),
            "Chyba na radku 5 - Cannot open file empty.txt");
  WriteFile("empty.txt", "");
  ASSERT_EQ(Run({"PATCH2TLK empty.txt source.tlk c.tlk"}), "");
  EXPECT_EQ(ParseWritten(ReadFile("a.tlk")).entries.at(1).text, "Patched\r\ntext <tag>");
  for (const char* name : {"b.tlk", "c.tlk"}) {
    tlktest::TWrittenTable t = ParseWritten(ReadFile(name));
    EXPECT_EQ(t.entries.at(1).text, "second one") << name;
    EXPECT_EQ(t.entries.at(2).text, "second two") << name;
  }
}

TEST_F(Patch2TlkCommandTest, ErrorsCarryTheirWrapping) {
  // The same unknown-variable text the ${NOPE} case shows, here for _STRREF.
  const char unknownStrRef[] = "Nezn\xE1m\xE1 prom\xECnn\xE1 _STRREF";
  const struct {
    std::vector<std::string> body;
    std::string message;
  } cases[] = {
      {{"PATCH2TLK"}, "Chyba na radku 2 - Cannot open file "},
      {{"PATCH2TLK patch.txt"}, "Chyba na radku 2 - File: \rCannot create file "},
      {{"PATCH2TLK ${NOPE} out.tlk"}, std::string("Chyba na radku 2 - Nezn\xE1m\xE1 prom\xECnn\xE1 NOPE")},
      {{"PATCH2TLK missing.txt out.tlk"}, "Chyba na radku 2 - Cannot open file missing.txt"},
      {{"SET _TLK_PROGRESS_POINTS lots", "PATCH2TLK patch.txt source.tlk out.tlk"},
       "Chyba na radku 3 - 'lots' is not a valid integer value"},
      {{"PATCH2TLK patch.txt missing.tlk out.tlk"}, "Chyba na radku 2 - File: missing.tlk\rCannot open file missing.tlk"},
      {{"PATCH2TLK patch.txt source.tlk out.tlk"}, std::string("Chyba na radku 2 - File: out.tlk\r") + unknownStrRef},
      {{"SET _STRREF no", "PATCH2TLK patch.txt source.tlk source.tlk"},
       "Chyba na radku 3 - File: source.tlk\rCannot create file source.tlk"},
  };
  // Snapshot to prove that no failing case altered the source table, not even the case whose
  // target is the source itself.
  const std::string source = ReadFile("source.tlk");
  for (const auto& c : cases) {
    TProgramStores fresh;  // empty stores from here on
    EXPECT_EQ(Run(c.body), c.message) << ::testing::PrintToString(c.body);
    EXPECT_FALSE(fsys::FileExists("out.tlk"));
    EXPECT_EQ(ReadFile("source.tlk"), source);
  }
  // No stray files remain, neither a partial target nor anything else a failed run might have
  // left.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"patch.txt", "source.tlk"}));
}

// The patch is loaded into the global store before the source table is opened, so a failed write
// still leaves entry 2 in the store.
TEST_F(Patch2TlkCommandTest, PatchLoadedBeforeAFailedWriteStaysInTheStore) {
  WriteFile("second.txt", ">2\nkept");
  EXPECT_EQ(Run({"PATCH2TLK second.txt missing.tlk out.tlk"}),
            "Chyba na radku 2 - File: missing.tlk\rCannot open file missing.tlk");
  EXPECT_EQ(GlobalPatchLoader().FindText(2), "kept");
}

}  // namespace
