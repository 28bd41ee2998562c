/*
 * Drives the tlktool command line end to end inside a temporary folder. Each test writes tables
 * with the shared table builder, runs subcommands through Tool, and checks the text printed, the
 * files written and the files left alone. Tool captures the exit status and both output streams.
 * Generated tables show that diff and export round-trip through patch in both line-break styles.
 * Hand-built tables and byte edits cover texts a patch cannot carry, table length mismatches,
 * ranges, the installer's checks, field printing, usage errors (exit 2), failures (exit 1),
 * progress and help, with the installer's own patch loader and table writer used to confirm the
 * tool agrees with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "base/ScriptError.h"
#include "tlk/PatchLoader.h"
#include "tlk/TlkConvert.h"
#include "support/TempFolder.h"
#include "support/TlkTables.h"
#include "tlktool/CommandLine.h"

namespace tlktool {
namespace {

using tlktest::BuildTable;
using tlktest::ParseWritten;
using tlktest::ReadFile;
using tlktest::TSourceEntry;
using tlktest::WriteFile;

// The exit status and everything one run wrote to its output and error streams.
struct TRun {
  int status = -1;
  std::string out, err;
};

// The console writes into two string streams, so each test sees exactly what the tool printed and
// returned.
TRun Tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  TConsole console{out, err};
  TRun run;
  run.status = RunCommandLine(args, console);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// One entry per text: flags 3 for entries 0, 3, 6 and so on and 7 for the rest, sound SND<n>,
// volume n and pitch -1 (which show prints as 4294967295), so the info and show tests can predict
// every field.
std::vector<TSourceEntry> Entries(const std::vector<std::string>& texts) {
  std::vector<TSourceEntry> entries;
  for (size_t n = 0; n < texts.size(); ++n)
    entries.push_back({n % 3 == 0 ? 3u : 7u, "SND" + std::to_string(n), static_cast<int32_t>(n), -1, texts[n], 5});
  return entries;
}

// Reads a written table back through the test parser and keeps just its texts, in entry order, to
// compare with the texts it was built from.
std::vector<std::string> TextsOf(const std::string& tableFile) {
  std::vector<std::string> texts;
  for (const auto& entry : ParseWritten(ReadFile(tableFile)).entries) texts.push_back(entry.text);
  return texts;
}

// Dialogue-like texts whose line breaks are all lineBreak, as a table written
// in one style holds them: empty texts, names, sentences with Czech letters
// and tokens, paragraphs, blanks at line starts and trailing breaks.
class TTextGenerator {
 public:
  // A fixed seed makes every run generate the same tables.
  TTextGenerator(unsigned seed, std::string lineBreak) : rng_(seed), lineBreak_(std::move(lineBreak)) {}

  std::string Text() {
    // Of 20 kinds, 0 gives an empty text, 1 to 4 a single word, 5 to 14 one line of words and 15
    // to 19 one to four lines.
    const int kind = Pick(20);
    if (kind == 0) return "";
    if (kind < 5) return Word();
    std::string text;
    const int lines = kind < 15 ? 1 : 1 + Pick(4);
    for (int line = 0; line < lines; ++line) {
      if (line > 0) text += lineBreak_;
      if (line > 0 && Pick(4) == 0) text += lineBreak_;  // an empty line between paragraphs
      if (Pick(8) == 0) text += "  ";
      // Each line gets 1 to 10 words separated by spaces, the last one ending in a full stop.
      for (int w = 1 + Pick(10); w > 0; --w) text += Word() + (w > 1 ? " " : ".");
    }
    // One text in ten ends with a line break.
    if (Pick(10) == 0) text += lineBreak_;
    return text;
  }

  // A text for an entry the author changed: never empty.
  std::string NewText() {
    // Draws until the text is non-empty, since a patch cannot empty an entry. The suffix ends in
    // ")", which no text from Text() does, so every entry given a new text really differs from its
    // old one.
    std::string text;
    while (text.empty()) text = Text();
    return text + " (edited)";
  }

  // Uniform over 0 to n - 1; n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

 private:
  std::string Word() {
    static const char* const kWords[] = {"gold", "sword", "<CHARNAME>", "tavern", "\xe8" "as", "\x9e" "ena",
                                         "m\xecsto", "dragon", "<NO TEXT>", "a", "journey", "AUTOREPLACE"};
    // Some words are script tokens in angle brackets and some hold non-ASCII bytes.
    return kWords[Pick(static_cast<int>(std::size(kWords)))];
  }

  std::mt19937 rng_;
  std::string lineBreak_;
};

// Relative file names in every test land in this folder, which Names() lists afterwards.
class TlkToolTest : public ::testing::Test {
 protected:
  TTempFolder folder;
};

// For tables that follow a style's line breaks: patching A with diff(A, B)
// gives B's texts, and patching A with export(A) gives A's.
TEST_F(TlkToolTest, RoundTripsOnGeneratedTables) {
  const struct {
    const char* style;
    const char* lineBreak;
  } styles[] = {{"BG1", "\r\n"}, {"BG2", "\n"}};
  for (const auto& style : styles) {
    SCOPED_TRACE(style.style);
    TTextGenerator generator(7, style.lineBreak);
    std::vector<std::string> oldTexts, newTexts;
    for (int n = 0; n < 600; ++n) {
      oldTexts.push_back(generator.Text());
      // About one entry in five gets a new text in B; the rest copy A's text unchanged.
      newTexts.push_back(generator.Pick(5) == 0 ? generator.NewText() : oldTexts.back());
    }
    WriteFile("a.tlk", BuildTable(Entries(oldTexts)));
    WriteFile("b.tlk", BuildTable(Entries(newTexts)));

    TRun diff = Tool({"diff", "a.tlk", "b.tlk", "-o", "diff.txt"});
    ASSERT_EQ(diff.status, 0) << diff.err;
    // No warning is expected, since generated texts hold none of the kinds a patch must leave out.
    EXPECT_EQ(diff.err.find("warning"), std::string::npos) << diff.err;
    ASSERT_EQ(Tool({"patch", "diff.txt", "a.tlk", "patched.tlk", "--style", style.style}).status, 0);
    // Patched in the style the texts were generated in, the texts come out exactly as in B.
    EXPECT_EQ(TextsOf("patched.tlk"), newTexts);

    TRun exported = Tool({"export", "a.tlk", "-o", "export.txt"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_EQ(Tool({"patch", "export.txt", "a.tlk", "same.tlk", "--style", style.style}).status, 0);
    EXPECT_EQ(TextsOf("same.tlk"), oldTexts);

    // Only changed entries are in the diff; every non-empty text is in the export.
    TPatchLoader diffStore, exportStore;
    // The installer's own loader counts the entries in each patch file.
    diffStore.LoadPatch("diff.txt");
    exportStore.LoadPatch("export.txt");
    size_t changed = 0, nonEmpty = 0;
    for (size_t n = 0; n < oldTexts.size(); ++n) {
      changed += oldTexts[n] != newTexts[n];
      nonEmpty += !oldTexts[n].empty();
    }
    EXPECT_EQ(diffStore.Count(), changed);
    EXPECT_EQ(exportStore.Count(), nonEmpty);
  }
}

TEST_F(TlkToolTest, TextsAPatchCannotCarryAreLeftOutWithAWarning) {
  const std::vector<std::string> oldTexts = {"same", "one", "two", "three", "four", "five", "six"};
  // Entry 0 is unchanged and stays out of the diff. Entries 1 to 5 each hold one kind a patch
  // cannot carry, and entry 6 alone is a plain change. The length 8 keeps the NUL byte inside
  // entry 3's text.
  const std::vector<std::string> newTexts = {
      "same", "x\n>9 looks like a header", "\n\nleading empty lines", std::string("nul\0byte", 8),
      "lone\rCR", "", "plain change"};
  WriteFile("a.tlk", BuildTable(Entries(oldTexts)));
  WriteFile("b.tlk", BuildTable(Entries(newTexts)));
  // A stale diff.txt proves the output is replaced rather than added to.
  WriteFile("diff.txt", "old patch");

  TRun diff = Tool({"diff", "a.tlk", "b.tlk", "-o", "diff.txt"});
  ASSERT_EQ(diff.status, 0) << diff.err;
  const struct {
    int entry;
    const char* why;
  } warnings[] = {{1, "begins with '>'"}, {2, "empty line"}, {3, "NUL byte"}, {4, "CR without LF"}, {5, "cannot empty"}};
  for (const auto& w : warnings)
    EXPECT_NE(diff.err.find("warning: entry " + std::to_string(w.entry) + " left out: "), std::string::npos) << diff.err;
  for (const auto& w : warnings) EXPECT_NE(diff.err.find(w.why), std::string::npos) << diff.err;
  EXPECT_NE(diff.err.find("1 entry written to diff.txt, 5 left out"), std::string::npos) << diff.err;
  // The written diff holds only entry 6, with CRLF line breaks.
  EXPECT_EQ(ReadFile("diff.txt"), ">6\r\nplain change\r\n");

  // Export finds the same kinds in one table; empty texts need no entry.
  WriteFile("b.tlk", BuildTable(Entries(newTexts)));
  TRun exported = Tool({"export", "b.tlk"});
  ASSERT_EQ(exported.status, 0);
  EXPECT_EQ(exported.out, ">0\r\nsame\r\n>6\r\nplain change\r\n");
  for (int entry : {1, 2, 3, 4})
    EXPECT_NE(exported.err.find("warning: entry " + std::to_string(entry) + " left out"), std::string::npos);
  // Entry 5 is empty in this single table, so export has nothing to leave out and gives no warning
  // for it.
  EXPECT_EQ(exported.err.find("entry 5 left out"), std::string::npos);
}

TEST_F(TlkToolTest, DiffReportsEntriesOnlyOneTableHas) {
  WriteFile("short.tlk", BuildTable(Entries({"a", "b"})));
  WriteFile("long.tlk", BuildTable(Entries({"a", "B", "c", "d"})));
  // Only entries both tables have are compared. Entry 1 differs, while entries 2 and 3 are only
  // reported on the error stream.
  TRun grow = Tool({"diff", "short.tlk", "long.tlk"});
  ASSERT_EQ(grow.status, 0);
  EXPECT_EQ(grow.out, ">1\r\nB\r\n");
  EXPECT_NE(grow.err.find("entries 2 to 3 of long.tlk are beyond the 2 entries of short.tlk"), std::string::npos)
      << grow.err;
  // Reversed, entry 1 takes the shorter table's text, and the note says a patch cannot drop the
  // extra entries.
  TRun shrink = Tool({"diff", "long.tlk", "short.tlk"});
  ASSERT_EQ(shrink.status, 0);
  EXPECT_EQ(shrink.out, ">1\r\nb\r\n");
  EXPECT_NE(shrink.err.find("entries 2 to 3 of long.tlk are beyond the 2 entries of short.tlk: a patch keeps them"),
            std::string::npos)
      << shrink.err;
}

TEST_F(TlkToolTest, ExportRangeTakesOnlyItsEntries) {
  WriteFile("a.tlk", BuildTable(Entries({"zero", "one", "", "three", "four"})));
  // The range is inclusive, and the empty entry 2 inside it is still skipped.
  EXPECT_EQ(Tool({"export", "a.tlk", "--range", "1-3"}).out, ">1\r\none\r\n>3\r\nthree\r\n");
  // A range running past the last entry stops at the end; the option also takes the --range=value
  // form.
  EXPECT_EQ(Tool({"export", "a.tlk", "--range=4-99"}).out, ">4\r\nfour\r\n");
}

// The tool's check is the installer's: the first problem info lists is the
// error the writer raises for the same source.
TEST_F(TlkToolTest, InfoListsEveryProblemFirstTheReadersError) {
  // Three entries of 1, 2 and 3 bytes make 20 header bytes plus 40 per record plus 6 text bytes,
  // 146 in all, with the texts starting at 140.
  std::string table = BuildTable(Entries({"a", "bb", "ccc"}));
  const std::string fourLong = tlktest::Le32(4);
  std::string twoBadTexts = table;
  // Record n starts at 20 + 40 * n; its text offset sits at +28 and its size at +32.
  twoBadTexts.replace(20 + 40 * 0 + 32, 4, tlktest::Le32(1000));  // entry 0's size
  // Taken as -16, this offset puts entry 2's text at 140 - 16 = 124, the position the expected
  // message names.
  twoBadTexts.replace(20 + 40 * 2 + 28, 4, tlktest::Le32(0xFFFFFFF0));  // entry 2's offset
  std::string negativeCount = table;
  // The entry count sits at byte 12 of the header.
  negativeCount.replace(12, 4, tlktest::Le32(0xFFFFFFFF));
  std::string tooMany = table;
  // Nine records need 20 + 9 * 40 = 380 bytes, more than the 146 the file has.
  tooMany.replace(12, 4, tlktest::Le32(9));
  const struct {
    std::string bytes;
    std::vector<std::string> problems;
  } cases[] = {
      {table.substr(0, 19), {"Stream read error"}},
      {negativeCount, {"Vadna tabulka textu: zaporny pocet zaznamu (-1)"}},
      {tooMany, {"Vadna tabulka textu: 9 zaznamu potrebuje 380 bajtu, soubor jich ma jen 146"}},
      {twoBadTexts,
       {"Vadna tabulka textu: text zaznamu 0 (na 140, delka 1000) lezi mimo soubor o 146 bajtech",
        "Vadna tabulka textu: text zaznamu 2 (na 124, delka 3) lezi mimo soubor o 146 bajtech"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problems.front());
    WriteFile("bad.tlk", c.bytes);
    TRun info = Tool({"info", "bad.tlk"});
    EXPECT_EQ(info.status, 1);
    // A file shorter than a header already fails on opening, so info prints only the error; longer
    // files reach the problem list.
    if (c.bytes.size() < 20) {
      EXPECT_EQ(info.err, "tlktool: bad.tlk: Stream read error\n");
    } else {
      EXPECT_NE(info.out.find("problems:    " + std::to_string(c.problems.size()) + "\n"), std::string::npos);
      for (const std::string& problem : c.problems)
        EXPECT_NE(info.out.find("  " + problem + "\n"), std::string::npos) << info.out;
    }

    // The installer's table writer must refuse the same bytes with the first problem, prefixed
    // with the file name.
    TPatchLoader store;
    TTlkCreator creator(store);
    try {
      creator.OpenSource("bad.tlk");
      ADD_FAILURE() << "the writer took the table";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Message(), "File: bad.tlk\r" + c.problems.front());
    }
    // Every other subcommand refuses it with the same words.
    TRun show = Tool({"show", "bad.tlk", "0"});
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show.err, "tlktool: bad.tlk: " + c.problems.front() + "\n");
  }
}

TEST_F(TlkToolTest, InfoCountsASoundTable) {
  // With entry 1's sound name emptied, three entries have sound.
  std::vector<TSourceEntry> entries = Entries({"a", "", "<b>", "dd"});
  entries[1].resRef = "";
  // The format's fields are unsigned: a language id with the top bit set is no negative number.
  WriteFile("a.tlk", BuildTable(entries, 0xFFFFFFFEu));
  TRun info = Tool({"info", "a.tlk"});
  ASSERT_EQ(info.status, 0) << info.err;
  // Four records put the texts at 20 + 160 = 180, and the texts add 1 + 0 + 3 + 2 = 6 bytes, for a
  // file of 186. Flags 3 fall on entries 0 and 3, and flags 7 on entries 1 and 2.
  for (const char* line : {"language:    4294967294\n", "entries:     4\n", "texts at:    180\n", "file size:   186\n",
                           "text bytes:  6\n", "with sound:  3\n", "flags 3:     2\n", "flags 7:     2\n",
                           "problems:    none\n"})
    EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
}

TEST_F(TlkToolTest, ShowPrintsFieldsAndEscapedUtf8Texts) {
  // Entry 1 mixes a non-ASCII byte, quotes, CRLF, a backslash, a tab and a control byte.
  std::vector<TSourceEntry> entries = Entries({"zero", "\xe8" "as \"q\"\r\nnext\\\t\x01", "two"});
  WriteFile("a.tlk", BuildTable(entries));
  // Several numbers and ranges may be given, and they print in the order asked.
  TRun plain = Tool({"show", "a.tlk", "1", "0-0"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // Plain output escapes quotes, breaks, backslash and tab as in C, writes the control byte as
  // \x01 and gives the non-ASCII byte in UTF-8.
  EXPECT_EQ(plain.out,
            "1 flags=7 sound=\"SND1\" volume=1 pitch=4294967295 text=\"\xC4\x8D" "as \\\"q\\\"\\r\\nnext\\\\\\t\\x01\"\n"
            "0 flags=3 sound=\"SND0\" volume=0 pitch=4294967295 text=\"zero\"\n");
  TRun json = Tool({"show", "--json", "a.tlk", "1-2"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out,
            "[\n"
            "  {\"number\": 1, \"flags\": 7, \"sound\": \"SND1\", \"volume\": 1, \"pitch\": 4294967295, \"text\": \"\xC4\x8D"
            "as \\\"q\\\"\\r\\nnext\\\\\\t\\u0001\"},\n"
            "  {\"number\": 2, \"flags\": 7, \"sound\": \"SND2\", \"volume\": 2, \"pitch\": 4294967295, \"text\": \"two\"}\n"
            "]\n");
}

TEST_F(TlkToolTest, BadCommandLinesExitWithTwo) {
  WriteFile("a.tlk", BuildTable(Entries({"a"})));
  WriteFile("p.txt", ">0\nb\n");
  // Every case is a usage error: a missing or extra argument, an unknown subcommand, a bad number,
  // range or option value, or an option that subcommand does not take.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate", "a.tlk"},
      {"info"},
      {"info", "a.tlk", "b.tlk"},
      {"info", "--json", "a.tlk"},
      {"show", "a.tlk"},
      {"show", "a.tlk", "x"},
      {"show", "a.tlk", "3-1"},
      {"show", "a.tlk", "-1"},
      {"export", "a.tlk", "-o"},
      {"export", "a.tlk", "--range", "1-"},
      {"diff", "a.tlk"},
      {"patch", "p.txt", "a.tlk"},
      {"patch", "p.txt", "a.tlk", "o.tlk", "--style", "BG3"},
      {"patch", "p.txt", "a.tlk", "o.tlk", "--enter", "4"},
      {"patch", "p.txt", "a.tlk", "o.tlk", "--replace", "no-equals-sign"},
      {"patch", "p.txt", "a.tlk", "o.tlk", "--progress-points", "many"},
  };
  for (const auto& args : cases) {
    TRun run = Tool(args);
    std::string line;
    for (const std::string& a : args) line += a + " ";
    EXPECT_EQ(run.status, 2) << line;
    // Every usage error points the user to the help.
    EXPECT_NE(run.err.find("--help)"), std::string::npos) << line << run.err;
  }
  // No usage error may create a file.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.tlk", "p.txt"}));
}

TEST_F(TlkToolTest, FailuresExitWithOneAndNameTheFile) {
  WriteFile("a.tlk", BuildTable(Entries({"a", "b"})));
  WriteFile("bad.txt", ">0\nfine\n>zero\nbad\n");
  WriteFile("p.txt", ">0\nb\n");
  WriteFile("kept.txt", "old");
  // Each error begins with the file it concerns. The A.TLK case shows that an output named like
  // the source in other letter case is refused as not creatable.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"info", "missing.tlk"}, "tlktool: missing.tlk: Cannot open file missing.tlk\n"},
      {{"export", "missing.tlk", "-o", "kept.txt"}, "tlktool: missing.tlk: Cannot open file missing.tlk\n"},
      {{"export", "a.tlk", "-o", "no/such/folder.txt"}, "tlktool: no/such/folder.txt: Cannot create file no/such/folder.txt\n"},
      {{"diff", "a.tlk", "missing.tlk", "-o", "kept.txt"}, "tlktool: missing.tlk: Cannot open file missing.tlk\n"},
      {{"show", "a.tlk", "1-2"}, "tlktool: a.tlk: entry 2 is not in the table (it has 2 entries)\n"},
      {{"patch", "bad.txt", "a.tlk", "kept.txt"}, "tlktool: bad.txt: 'zero' is not a valid integer value\n"},
      {{"patch", "missing.txt", "a.tlk", "kept.txt"}, "tlktool: missing.txt: Cannot open file missing.txt\n"},
      {{"patch", "p.txt", "missing.tlk", "kept.txt"}, "tlktool: missing.tlk: Cannot open file missing.tlk\n"},
      {{"patch", "p.txt", "a.tlk", "A.TLK"}, "tlktool: A.TLK: Cannot create file A.TLK\n"},
  };
  for (const auto& c : cases) {
    TRun run = Tool(c.args);
    EXPECT_EQ(run.status, 1) << c.error;
    EXPECT_EQ(run.err, c.error);
    // A failed run leaves an existing output file untouched.
    EXPECT_EQ(ReadFile("kept.txt"), "old") << c.error;
  }
  // Nor does any failure leave a new file behind.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.tlk", "bad.txt", "kept.txt", "p.txt"}));
}

TEST_F(TlkToolTest, PatchShowsProgressAsTheScriptVariableWouldGrow) {
  WriteFile("a.tlk", BuildTable(Entries({"a", "b", "c"})));
  WriteFile("p.txt", ">1\nB\n");
  // Without --progress-points nothing is written to the error stream.
  TRun quiet = Tool({"patch", "p.txt", "a.tlk", "o.tlk"});
  ASSERT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  TRun shown = Tool({"patch", "p.txt", "a.tlk", "o.tlk", "--progress-points", "250"});
  ASSERT_EQ(shown.status, 0);
  // 100 updates of 250 div 100 points.
  EXPECT_EQ(shown.err.substr(0, 22), "progress 2\nprogress 4\n");
  // With 250 div 100 being 2, the hundred updates end at 200, not 250.
  EXPECT_EQ(std::count(shown.err.begin(), shown.err.end(), '\n'), 100);
  EXPECT_TRUE(shown.err.ends_with("progress 200\n"));
}

TEST_F(TlkToolTest, EverySubcommandHasItsHelp) {
  for (const char* command : {"info", "show", "export", "diff", "patch"}) {
    // Help comes from --help after the subcommand, from -h after other arguments and from help
    // <command>, each with exit status 0.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {command, "--help"}, {command, "some.tlk", "-h"}, {"help", command}}) {
      TRun run = Tool(args);
      EXPECT_EQ(run.status, 0) << command;
      EXPECT_TRUE(run.out.starts_with(std::string("Usage: tlktool ") + command + " ")) << run.out;
    }
  }
  // The general help lists each subcommand on an indented line.
  TRun all = Tool({"--help"});
  EXPECT_EQ(all.status, 0);
  for (const char* command : {"info", "show", "export", "diff", "patch"})
    EXPECT_NE(all.out.find(std::string("  ") + command + " "), std::string::npos) << command;
}

}  // namespace
}  // namespace tlktool
