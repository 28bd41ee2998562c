/*
 * Drives TTlkCreator end to end. Each test builds a source table with the tlktest helpers in a
 * temporary folder, loads a patch file into the global patch loader, saves out.tlk and parses it
 * back to check header fields, records, texts, progress steps and error messages. The fixture's
 * sink records the points of every progress step and can throw at a chosen step, which stops a
 * write from inside the loop. Tests that write more than once make a fresh TProgramStores first,
 * so patches loaded earlier do not carry over.
 */
#include "tlk/TlkConvert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/ProgramStores.h"
#include "base/ScriptError.h"
#include "engine/StringParams.h"
#include "os/FileSystem.h"
#include "support/TlkTables.h"
#include "tlk/PatchLoader.h"

namespace {

using tlktest::ParseWritten;
using tlktest::ReadFile;
using tlktest::ResRefField;
using tlktest::TSourceEntry;
using tlktest::WriteFile;

// Used as StrRef.missing: the write raises this text at its first patched entry, and SaveToFile
// wraps it with the target's name.
const char kUnknownStrRef[] = "Nezn\xE1m\xE1 prom\xECnn\xE1 _STRREF";

class TlkConvertTest : public ::testing::Test {
 protected:
  // The patch file stays in the folder, which is why patch.txt appears in the folder listings
  // checked below.
  void LoadPatch(const std::string& content) {
    WriteFile("patch.txt", content);
    GlobalPatchLoader().LoadPatch("patch.txt");
  }

  // Writes out.tlk from the given source (or none) with the creator set up by `setup`.
  tlktest::TWrittenTable Write(const std::vector<TSourceEntry>* source,
                               const std::function<void(TTlkCreator&)>& setup = nullptr) {
    // The creator is set up before the source is opened. AttachSource resets the header and the
    // entry count, so SetEntryCount must come after opening, while flags such as StrRef,
    // LineBreakMode or MarkTokens set here survive it.
    TTlkCreator creator(GlobalPatchLoader(), Sink());
    if (setup) setup(creator);
    if (source) {
      WriteFile("source.tlk", tlktest::BuildTable(*source));
      creator.OpenSource("source.tlk");
    }
    creator.SaveToFile("out.tlk");
    return ParseWritten(ReadFile("out.tlk"));
  }

  // The written text and flags of entry 0 when the patch gives it `patchText`.
  std::pair<std::string, uint32_t> PatchedEntry(const std::string& patchText,
                                                const std::function<void(TTlkCreator&)>& setup = nullptr) {
    // Entry 0 of a one-entry source holding "old" gets the patch, so the written entry 0 shows
    // only what the patch and the settings made of it.
    LoadPatch(">0\n" + patchText);
    std::vector<TSourceEntry> source = {{1, "", 0, 0, "old"}};
    tlktest::TWrittenTable t = Write(&source, setup);
    // Returns a marker instead of indexing, so a wrong entry count fails the caller's comparison
    // rather than reading out of range.
    if (t.entries.size() != 1) return {"(no entry)", 0};
    return {t.entries[0].text, t.entries[0].flags};
  }

  // Only ScriptError is caught; "(no error)" marks a save that went through, so the comparison
  // shows it.
  std::string SaveError(const std::function<void(TTlkCreator&)>& setup, const std::string& target = "out.tlk") {
    try {
      TTlkCreator creator(GlobalPatchLoader(), Sink());
      setup(creator);
      creator.SaveToFile(target);
    } catch (const ScriptError& e) {
      return e.Message();
    }
    return "(no error)";
  }

  // The writer's progress sink: records each step's points, and raises
  // `failure` at the step numbered failAtStep (from 1; 0: never).
  TProgressSink Sink() {
    return [this](int32_t points) {
      steps.push_back(points);
      // Throwing here leaves the write from inside the entry loop; SaveToFile then raises the
      // message as "File: target\r" followed by it.
      if (static_cast<int>(steps.size()) == failAtStep) throw ScriptError(failure);
    };
  }

  TProgramStores stores;  // empty for each test
  TTempFolder folder;
  std::vector<int32_t> steps;
  // Zero never matches, because steps.size() is at least 1 once a step is pushed.
  int failAtStep = 0;
  std::string failure;
};

// With no source the entry count is 0, so the loop writes no record and the patches for entries 0
// and 1 are never used. The file is just the header: signature and version, language 0, count 0
// and an entries offset of 20 (the header's own size), with no progress step.
TEST_F(TlkConvertTest, WithoutSourceOnlyTheDefaultHeaderIsWritten) {
  LoadPatch(">0\nzero\n>1\none");
  TTlkCreator creator(GlobalPatchLoader(), Sink());
  creator.SaveToFile("out.tlk");
  EXPECT_EQ(ReadFile("out.tlk"), std::string("TLK V3.0") + tlktest::Le32(0) + tlktest::Le32(0) + tlktest::Le32(20));
  EXPECT_TRUE(steps.empty());
  // No temporary file is left beside the target.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"out.tlk", "patch.txt"}));
}

// Checks what carrying over keeps, field by field: flags keep their low 16 bits (0x12340005
// becomes 5, 0x00010000 becomes 0), and sound names keep at most 8 bytes up to the first zero
// byte.
TEST_F(TlkConvertTest, SourceEntriesAreCarriedOverFieldByField) {
  std::vector<TSourceEntry> source = {
      {0x12340005, "SHORT", 7, -3, "first text", 1234},
      {0xFFFF0001, "ABCDEFGHIJKLMNOP", -1, 9, "", 77},  // 16-character sound name, high flag bits
      {0x00000003, "EXACTLY8", 0, 0, std::string("bin\0ary\r\n", 9), -5},
      {0x00010000, "NINECHARS", 0, 0, "last"},
      {1, std::string("AB\0CDEFG\0\0XYZ", 14), 0, 0, "bytes after the name's end"},
      {1, std::string("\0ABCDEFGHIJKLMN", 16), 0, 0, "no name, bytes after"},
      {1, "\xE8\x80\xFF\x01\x7F\xC8zz\xFFtail", 0, 0, "high and low bytes"},
  };
  // Language, signature and version come from the source header and are written as read.
  WriteFile("source.tlk", tlktest::BuildTable(source, 0xDEADBEEF, "XYZ!", "V9.9"));
  // Entries 7 and 100 lie beyond the source's 7 entries, so they are not written and the count
  // stays 7.
  LoadPatch(">7\nbeyond the count\n>100\nfar beyond");
  TTlkCreator creator(GlobalPatchLoader(), Sink());
  creator.OpenSource("source.tlk");
  creator.SaveToFile("out.tlk");
  tlktest::TWrittenTable t = ParseWritten(ReadFile("out.tlk"));

  EXPECT_EQ(t.signature, "XYZ!");
  EXPECT_EQ(t.version, "V9.9");
  EXPECT_EQ(t.language, 0xDEADBEEF);
  EXPECT_EQ(t.count, 7u);
  ASSERT_EQ(t.entries.size(), 7u);
  const uint32_t flags[] = {0x0005, 0x0001, 0x0003, 0x0000, 1, 1, 1};
  // "AB\0CDEFG" keeps "AB" and a leading zero byte gives an empty name. The last name has no zero
  // byte but bytes of 0x80 and above: the zero-byte test in CutSoundName must not take those for a
  // zero, so all 8 bytes stay.
  const char* resRefs[] = {"SHORT", "ABCDEFGH", "EXACTLY8", "NINECHAR", "AB", "", "\xE8\x80\xFF\x01\x7F\xC8zz"};
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.entries[i].flags, flags[i]);
    EXPECT_EQ(t.entries[i].resRefField, ResRefField(resRefs[i]));
    EXPECT_EQ(t.entries[i].volume, source[i].volume);
    EXPECT_EQ(t.entries[i].pitch, source[i].pitch);
    EXPECT_EQ(t.entries[i].text, source[i].text);
    EXPECT_EQ(t.entries[i].soundLength, source[i].soundLength);
  }
}

// A patched entry gets a new text, new flags from that text and a new place. Its sound name,
// volume, pitch and sound length stay as the source record has them.
TEST_F(TlkConvertTest, PatchedEntriesGetNewTextAndFlagsAndKeepTheRest) {
  LoadPatch(">1\nnew one\n>3\nnew three");
  std::vector<TSourceEntry> source = {
      {1, "S0", 1, 2, "zero"}, {0xABCD0005, "S1", 3, 4, "one", 9}, {1, "S2", 5, 6, "two"}, {0, "S3", 7, 8, ""}};
  tlktest::TWrittenTable t = Write(&source);
  ASSERT_EQ(t.entries.size(), 4u);
  EXPECT_EQ(t.entries[0].text, "zero");
  EXPECT_EQ(t.entries[0].flags, 1u);
  EXPECT_EQ(t.entries[1].text, "new one");
  EXPECT_EQ(t.entries[1].flags, 3u);
  EXPECT_EQ(t.entries[1].resRefField, ResRefField("S1"));
  EXPECT_EQ(t.entries[1].volume, 3);
  EXPECT_EQ(t.entries[1].pitch, 4);
  EXPECT_EQ(t.entries[1].soundLength, 9);
  EXPECT_EQ(t.entries[2].text, "two");
  EXPECT_EQ(t.entries[3].text, "new three");
  // Entry 3 had flags 0 and no text in the source; its flags now come from the patch text alone.
  EXPECT_EQ(t.entries[3].flags, 3u);
}

// Space is set aside for the texts as the source has them; a table that comes
// out shorter (or longer) must still end right after its last text.
TEST_F(TlkConvertTest, TableEndsAfterItsLastTextWhenPatchesChangeItsSize) {
  // Fifty texts of 1000 bytes reserve 50000 bytes of text space. The first patch shortens two
  // texts to 5 and 3 bytes, and the second lengthens entry 0 to 3000, so the final file size
  // differs from the reserve both ways.
  std::vector<TSourceEntry> source(50, TSourceEntry{1, "", 0, 0, std::string(1000, 'x')});
  for (const std::string& patch : {std::string(">10\nshort\n>49\nend"), ">0\n" + std::string(3000, 'y')}) {
    TProgramStores fresh;  // empty stores from here on
    LoadPatch(patch);
    tlktest::TWrittenTable t = Write(&source);  // checks that the texts fill the file exactly
    ASSERT_EQ(t.entries.size(), 50u) << patch;
    // 20 header bytes plus 40 bytes per record, then the texts up to the end of the last one.
    EXPECT_EQ(ReadFile("out.tlk").size(), 20 + 40 * 50 + t.entries.back().offset + t.entries.back().size) << patch;
  }
}

// Expected flags for each text with and without token marking. Only the written flags differ
// between cases, never the text.
TEST_F(TlkConvertTest, FlagsOfPatchedTexts) {
  const struct {
    std::string text;
    bool markTokens;
    uint32_t flags;
  } cases[] = {
      {"plain", false, 3},       {"plain", true, 3},         {"<NO TEXT>", false, 2},    {"<NO TEXT>", true, 7},
      {"  <no Text>  ", false, 2}, {" \t<No TeXt>", true, 7}, {"   ", false, 2},          {"   ", true, 2},
      {"a <TOKEN> b", false, 3}, {"a <TOKEN> b", true, 7},   {"<NO TEXT>.", false, 3},   {"NO TEXT", false, 2 + 1},
  };
  for (const auto& c : cases) {
    TProgramStores fresh;  // empty stores from here on
    auto [text, flags] = PatchedEntry(c.text, [&](TTlkCreator& k) { k.MarkTokens = c.markTokens; });
    EXPECT_EQ(flags, c.flags) << "'" << c.text << "' marking " << c.markTokens;
    EXPECT_EQ(text, c.text) << "a patched text is written as it is, blanks and all";
  }
}

// Entry 12 becomes "12" from to_chars plus ": " plus "Hello". Carried-over entry 11 has no prefix.
TEST_F(TlkConvertTest, StrRefPrefixPutsTheNumberBeforePatchedTextsOnly) {
  LoadPatch(">12\nHello");
  std::vector<TSourceEntry> source(13, TSourceEntry{1, "", 0, 0, "x"});
  tlktest::TWrittenTable with = Write(&source, [](TTlkCreator& k) { k.StrRef.prefix = true; });
  EXPECT_EQ(with.entries.at(12).text, "12: Hello");
  EXPECT_EQ(with.entries.at(11).text, "x");
  // The same loaded patch without the setting gives the bare text.
  EXPECT_EQ(Write(&source).entries.at(12).text, "Hello");
}

// CR LF, a lone CR and a lone LF each count as one break. "\n\r" is two breaks, LF then CR, so
// "d\n\re" becomes "d\r\n\r\ne" in CrLf and "d  e" with two spaces in Space mode.
TEST_F(TlkConvertTest, LineBreakModesConvertEveryKindOfBreak) {
  const std::string input = "a\r\nb\rc\nd\n\re";
  const struct {
    TLineBreakMode mode;
    std::string expected;
  } cases[] = {
      {TLineBreakMode::CrLf, "a\r\nb\r\nc\r\nd\r\n\r\ne"},
      {TLineBreakMode::Cr, "a\rb\rc\rd\r\re"},
      {TLineBreakMode::Lf, "a\nb\nc\nd\n\ne"},
      {TLineBreakMode::Space, "a b c d  e"},
  };
  for (const auto& c : cases) {
    std::string text = input;
    ConvertLineBreaks(text, c.mode);
    EXPECT_EQ(text, c.expected) << static_cast<int>(c.mode);
  }
}

// The default is CR LF without token marking. SetStyle(true) switches to LF and marks the "<x>"
// token (flags 7). Setting LineBreakMode afterwards changes only the breaks.
TEST_F(TlkConvertTest, StylesSetLineBreaksAndTokenMarking) {
  const struct {
    std::function<void(TTlkCreator&)> setup;
    std::string text;
    uint32_t flags;
  } cases[] = {
      {nullptr, "a\r\nb <x>", 3},
      {[](TTlkCreator& k) { k.SetStyle(false); }, "a\r\nb <x>", 3},
      {[](TTlkCreator& k) { k.SetStyle(true); }, "a\nb <x>", 7},
      {[](TTlkCreator& k) { k.SetStyle(true); k.LineBreakMode = TLineBreakMode::Space; }, "a b <x>", 7},
  };
  for (const auto& c : cases) {
    TProgramStores fresh;  // empty stores from here on
    auto [text, flags] = PatchedEntry("a\nb <x>", c.setup);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(flags, c.flags);
  }
}

// The prefix comes first, then line breaks, then replacements. "0: a" thus turns into "No. a", and
// the "\r\n" rule matches only when CrLf mode has produced that pair; in Lf mode the LF stays.
TEST_F(TlkConvertTest, ReplacementsRunAfterPrefixAndLineBreaks) {
  auto crlfPipe = [](TLineBreakMode mode) {
    return [mode](TTlkCreator& k) {
      k.StrRef.prefix = true;
      k.LineBreakMode = mode;
      k.AddReplacement("0:", "No.");
      k.AddReplacement("\r\n", "|");
    };
  };
  EXPECT_EQ(PatchedEntry("a\nb", crlfPipe(TLineBreakMode::CrLf)).first, "No. a|b");
  TProgramStores fresh;  // empty stores from here on
  EXPECT_EQ(PatchedEntry("a\nb", crlfPipe(TLineBreakMode::Lf)).first, "No. a\nb");
}

// Each case runs a TReplacementList directly, outside any write.
TEST_F(TlkConvertTest, ReplacementRules) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string text;
    std::string expected;
  } cases[] = {
      {"case-insensitive, ASCII", {{"cat", "dog"}}, "Cat CAT cat", "dog dog dog"},
      {"Czech letters by the code page", {{"\xE8\x9Ar", "X"}}, "\xC8\x8AR-\xE8\x9Ar-\xC8\x9Ar", "X-X-X"},  // čšr
      {"left to right without overlap", {{"aa", "b"}}, "aaaaa", "bba"},
      {"the replacement is not searched again", {{"a", "aa"}}, "aXa", "aaXaa"},
      {"pairs work on each other's results", {{"a", "b"}, {"b", "c"}}, "ab", "cc"},
      {"empty search text changes nothing", {{"", "x"}}, "abc", "abc"},
      {"search equal to replacement changes only case", {{"cat", "cat"}}, "a CAT", "a cat"},
      {"longer search than text", {{"abcdef", "x"}}, "abc", "abc"},
  };
  for (const auto& c : cases) {
    TReplacementList list;
    for (const auto& [search, replacement] : c.pairs) list.Add(search, replacement);
    std::string text = c.text;
    list.Apply(text);
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

// The replacement matches "Gone" regardless of case. An emptied text gets flags 2, as blank texts
// do.
TEST_F(TlkConvertTest, ReplacementThatEmptiesTheTextGivesNoText) {
  auto [text, flags] = PatchedEntry("Gone", [](TTlkCreator& k) { k.AddReplacement("gone", ""); });
  EXPECT_EQ(text, "");
  EXPECT_EQ(flags, 2u);
}

// With 100 or more entries the step is count div 100, with an update after each entry whose number
// divides by it: 199 gives step 1 and 199 updates, and 250 gives step 2 and entries 0, 2, ... 248,
// so 125. Below 100 entries the per-entry counts add up to 100. Each update carries points div
// 100, so 250 points give 2 and 99 give 0.
TEST_F(TlkConvertTest, ProgressUpdatesPerWrite) {
  const struct {
    int entries;
    int32_t points;
    int updates;
  } cases[] = {
      {100, 100, 100}, {199, 100, 199}, {200, 100, 100}, {250, 100, 125}, {1000, 100, 100}, {100, 250, 100},
      {100, 99, 100},  {1, 100, 100},   {37, 100, 100},  {99, 100, 100},
  };
  for (const auto& c : cases) {
    steps.clear();
    std::vector<TSourceEntry> source(static_cast<size_t>(c.entries), TSourceEntry{1, "", 0, 0, "t"});
    Write(&source, [&](TTlkCreator& k) { k.ProgressPoints = c.points; });
    EXPECT_EQ(steps, std::vector<int32_t>(static_cast<size_t>(c.updates), c.points / 100))
        << c.entries << " entries, " << c.points << " points";
  }
}

// With 300 entries the step is 3. Entry 0 is carried over and its one update sent; entry 1 is
// patched and raises before its own updates, so exactly one step is recorded.
TEST_F(TlkConvertTest, FirstProgressUpdateComesRightAfterEntryZero) {
  // A missing prefix setting stops the write at the first patched entry: entry 1.
  LoadPatch(">1\none");
  std::vector<TSourceEntry> source(300, TSourceEntry{1, "", 0, 0, "t"});
  WriteFile("source.tlk", tlktest::BuildTable(source));
  EXPECT_EQ(SaveError([](TTlkCreator& k) {
              k.StrRef.missing = kUnknownStrRef;
              k.ProgressPoints = 100;
              k.OpenSource("source.tlk");
            }),
            std::string("File: out.tlk\r") + kUnknownStrRef);
  EXPECT_EQ(steps, std::vector<int32_t>{1});
}

// 3000 entries give step 30. Entries 0, 30, ... 2490 come before the patched entry 2500, which is
// 84 updates, and many texts have already gone to the temporary file when the write fails.
TEST_F(TlkConvertTest, FailedWriteKeepsTheOldTargetAndLeavesNoTemporaryFile) {
  WriteFile("out.tlk", "the game's own table");
  std::vector<TSourceEntry> source(3000, TSourceEntry{1, "SND", 0, 0, std::string(200, 'x')});
  WriteFile("source.tlk", tlktest::BuildTable(source));
  LoadPatch(">2500\nlate");
  auto setup = [](TTlkCreator& k) {
    k.StrRef.missing = kUnknownStrRef;  // fails at entry 2500, texts already written
    k.ProgressPoints = 100;
    k.OpenSource("source.tlk");
  };
  EXPECT_EQ(SaveError(setup), std::string("File: out.tlk\r") + kUnknownStrRef);
  EXPECT_EQ(ReadFile("out.tlk"), "the game's own table");
  // Only the three files written by the test remain; the temporary output is gone.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"out.tlk", "patch.txt", "source.tlk"}));
  EXPECT_EQ(steps.size(), 84u) << "the updates before the failure were made";
}

// Five entries give 20 updates after each, so step 3 throws while entry 0 is still being handled.
// No target existed and none is created.
TEST_F(TlkConvertTest, AProgressStepThatFailsStopsTheWriteAndIsReportedWithTheTarget) {
  std::vector<TSourceEntry> source(5, TSourceEntry{1, "", 0, 0, "t"});
  WriteFile("source.tlk", tlktest::BuildTable(source));
  failAtStep = 3;
  failure = "'half' is not a valid integer value";
  EXPECT_EQ(SaveError([](TTlkCreator& k) { k.OpenSource("source.tlk"); }),
            "File: out.tlk\r'half' is not a valid integer value");
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_FALSE(fsys::FileExists("out.tlk"));
}

// Errors from opening the source and from creating the target, including an empty name, are
// wrapped with the file name, and no file is left.
TEST_F(TlkConvertTest, OpenAndCreateErrorsAreWrappedWithTheFileName) {
  EXPECT_EQ(SaveError([](TTlkCreator& k) { k.OpenSource("missing.tlk"); }),
            "File: missing.tlk\rCannot open file missing.tlk");
  EXPECT_EQ(SaveError([](TTlkCreator&) {}, "no/such/folder/out.tlk"),
            "File: no/such/folder/out.tlk\rCannot create file no/such/folder/out.tlk");
  EXPECT_EQ(SaveError([](TTlkCreator&) {}, ""), "File: \rCannot create file ");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

// A sink that throws at its first step still leaves the old target in place.
TEST_F(TlkConvertTest, RefreshErrorsAndOversizedTablesAreWrappedAndKeepTheTarget) {
  WriteFile("out.tlk", "old");
  std::vector<TSourceEntry> source(3, TSourceEntry{1, "", 0, 0, "t"});
  WriteFile("source.tlk", tlktest::BuildTable(source));
  failAtStep = 1;  // as a window that cannot show the progress
  failure = "missing.bmp cannot be shown";
  EXPECT_EQ(SaveError([](TTlkCreator& k) { k.OpenSource("source.tlk"); }), "File: out.tlk\rmissing.bmp cannot be shown");
  EXPECT_EQ(ReadFile("out.tlk"), "old");

  failAtStep = 0;
  // Without a source, 60000000 entries need a table of 20 + 40 * 60000000 = 2400000020 bytes,
  // above INT32_MAX, so the size check raises before any record is written.
  EXPECT_EQ(SaveError([](TTlkCreator& k) { k.SetEntryCount(60000000); }),
            "File: out.tlk\rTabulka textu by byla vetsi nez 2 GB");
  EXPECT_EQ(ReadFile("out.tlk"), "old");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"out.tlk", "source.tlk"}));
}

// The open source is passed to TReplacingFile::Create, and each of these spellings of its name is
// expected to be refused with the source left byte for byte as it was.
TEST_F(TlkConvertTest, SourceAsTargetFailsAndLeavesTheFileUntouched) {
  std::vector<TSourceEntry> source = {{1, "", 0, 0, "keep me"}};
  const std::string original = tlktest::BuildTable(source);
  WriteFile("dialog.tlk", original);
  LoadPatch(">0\nchanged");
  for (const char* target : {"dialog.tlk", "DIALOG.TLK", "./dialog.tlk"}) {
    EXPECT_EQ(SaveError([](TTlkCreator& k) { k.OpenSource("dialog.tlk"); }, target),
              std::string("File: ") + target + "\rCannot create file " + target);
    EXPECT_EQ(ReadFile("dialog.tlk"), original);
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dialog.tlk", "patch.txt"}));
}

// A source table whose numbers do not fit its file.
TEST_F(TlkConvertTest, BrokenSourcesAreRejectedBeforeAnythingIsWritten) {
  // A valid two-entry table of 107 bytes: 20 header bytes, two 40-byte records at 20 and 60, then
  // "abc" and "defg" from byte 100.
  const std::string good = tlktest::BuildTable({{1, "", 0, 0, "abc"}, {1, "", 0, 0, "defg"}});
  auto withField = [&](size_t at, uint32_t value) {
    std::string s = good;
    s.replace(at, 4, tlktest::Le32(value));
    return s;
  };
  // Byte offsets of the header's count and texts-offset fields and of entry 1's text offset and
  // size fields.
  const size_t count = 12, textsAt = 16, offset1 = 20 + 40 + 28, size1 = 20 + 40 + 32;
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"empty file", "", "Stream read error"},
      {"shorter than the header", good.substr(0, 19), "Stream read error"},
      {"negative count", withField(count, 0xFFFFFFFF), "Vadna tabulka textu: zaporny pocet zaznamu (-1)"},
      {"count beyond the file", withField(count, 100000000),
       "Vadna tabulka textu: 100000000 zaznamu potrebuje 4000000020 bajtu, soubor jich ma jen 107"},
      {"table cut short", good.substr(0, 90), "Vadna tabulka textu: 2 zaznamu potrebuje 100 bajtu, soubor jich ma jen 90"},
      {"texts cut short", good.substr(0, 106),
       "Vadna tabulka textu: text zaznamu 1 (na 103, delka 4) lezi mimo soubor o 106 bajtech"},
      {"size beyond the file", withField(size1, 5),
       "Vadna tabulka textu: text zaznamu 1 (na 103, delka 5) lezi mimo soubor o 107 bajtech"},
      {"negative size", withField(size1, 0xFFFFFFFE),
       "Vadna tabulka textu: text zaznamu 1 (na 103, delka -2) lezi mimo soubor o 107 bajtech"},
      {"negative offset", withField(offset1, 0xFFFFFFFF),
       "Vadna tabulka textu: text zaznamu 1 (na 99, delka 4) lezi mimo soubor o 107 bajtech"},
      {"huge offset", withField(offset1, 0x7FFFFFFF),
       "Vadna tabulka textu: text zaznamu 1 (na 2147483747, delka 4) lezi mimo soubor o 107 bajtech"},
      {"negative text offset", withField(textsAt, 0xFFFFFFF0),
       "Vadna tabulka textu: text zaznamu 0 (na -16, delka 3) lezi mimo soubor o 107 bajtech"},
  };
  WriteFile("out.tlk", "old target");
  for (const auto& c : cases) {
    WriteFile("bad.tlk", c.bytes);
    // Each broken source fails when opened, so the target keeps its old content.
    EXPECT_EQ(SaveError([](TTlkCreator& k) { k.OpenSource("bad.tlk"); }), "File: bad.tlk\r" + c.message) << c.name;
    EXPECT_EQ(ReadFile("out.tlk"), "old target") << c.name;
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"bad.tlk", "out.tlk"}));
}

// Source texts are written straight from the source file's memory: a source
// cut short or changed after its check must fail as a read, neither bring the
// program down nor write other memory into the table.
TEST_F(TlkConvertTest, SourceChangedDuringTheWriteFailsAsAReadAndKeepsTheTarget) {
  const std::vector<TSourceEntry> source(2000, TSourceEntry{1, "", 0, 0, std::string(300, 't')});
  const struct {
    const char* name;
    uintmax_t size;
  } cuts[] = {
      {"inside the texts", 20 + 40 * 2000 + 1000},
      {"inside the entry table", 20 + 40 * 1000},
  };
  WriteFile("out.tlk", "old target");
  for (const auto& cut : cuts) {
#ifdef _WIN32
    // Windows refuses to shorten a file while it is mapped: no cut can happen.
    (void)cut;
    // Skipped on Windows, where the resize before it cannot happen while the source is open.
    continue;
#endif
    WriteFile("source.tlk", tlktest::BuildTable(source));
    EXPECT_EQ(SaveError([&](TTlkCreator& k) {
                k.OpenSource("source.tlk");
                std::filesystem::resize_file("source.tlk", cut.size);
              }),
              "File: out.tlk\rStream read error")
        << cut.name;
    EXPECT_EQ(ReadFile("out.tlk"), "old target") << cut.name;
  }
  // Changed rather than cut short: a record now points past the end of the file.
  WriteFile("source.tlk", tlktest::BuildTable(source));
  EXPECT_EQ(SaveError([&](TTlkCreator& k) {
              k.OpenSource("source.tlk");
              std::fstream file("source.tlk", std::ios::binary | std::ios::in | std::ios::out);
              file.seekp(20 + 40 * 1500 + 28);
              file.write(tlktest::Le32(0x7FFFFF00).data(), 4);
            }),
            "File: out.tlk\rStream read error");
  EXPECT_EQ(ReadFile("out.tlk"), "old target");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"out.tlk", "source.tlk"}));
}

// Entry 0 has no text, so its huge offset is never used and it is written at position 0, where the
// texts start.
TEST_F(TlkConvertTest, UnusedOffsetsOfEmptyTextsAreNotChecked) {
  std::string table = tlktest::BuildTable({{1, "", 0, 0, ""}, {1, "", 0, 0, "ok"}});
  table.replace(20 + 28, 4, tlktest::Le32(0x7FFFFFFF));  // entry 0 has no text: its offset is never read
  WriteFile("source.tlk", table);
  TTlkCreator creator(GlobalPatchLoader(), Sink());
  creator.OpenSource("source.tlk");
  creator.SaveToFile("out.tlk");
  tlktest::TWrittenTable t = ParseWritten(ReadFile("out.tlk"));
  ASSERT_EQ(t.entries.size(), 2u);
  EXPECT_EQ(t.entries[0].offset, 0u);
  EXPECT_EQ(t.entries[1].text, "ok");
}

// The texts offset field is set to 108 and eight bytes are inserted at 100, so texts read from 100
// would come out wrong.
TEST_F(TlkConvertTest, SourceTextsAreReadFromTheSourcesOwnTextOffset) {
  // Eight bytes of padding between the entry table and the texts.
  std::string table = tlktest::BuildTable({{1, "", 0, 0, "abc"}, {1, "", 0, 0, "de"}});
  table.replace(16, 4, tlktest::Le32(20 + 80 + 8));
  table.insert(100, "PADDING!");
  WriteFile("source.tlk", table);
  TTlkCreator creator(GlobalPatchLoader(), Sink());
  creator.OpenSource("source.tlk");
  creator.SaveToFile("out.tlk");
  tlktest::TWrittenTable t = ParseWritten(ReadFile("out.tlk"));
  ASSERT_EQ(t.entries.size(), 2u);
  EXPECT_EQ(t.entries[0].text, "abc");
  EXPECT_EQ(t.entries[1].text, "de");
}

// Set after opening, since opening resets the count. Entry 1 lies beyond the source and is filled
// as an empty record with flags 2, no text and no sound name; entry 2 gets its text from the
// patch.
TEST_F(TlkConvertTest, EntryCountAboveTheSourcesAddsEmptyEntries) {
  std::vector<TSourceEntry> source = {{1, "", 0, 0, "one"}};
  WriteFile("source.tlk", tlktest::BuildTable(source));
  LoadPatch(">2\nthree");
  TTlkCreator creator(GlobalPatchLoader(), Sink());
  creator.OpenSource("source.tlk");
  creator.SetEntryCount(3);
  creator.SaveToFile("out.tlk");
  tlktest::TWrittenTable t = ParseWritten(ReadFile("out.tlk"));
  ASSERT_EQ(t.entries.size(), 3u);
  EXPECT_EQ(t.count, 3u);
  EXPECT_EQ(t.entries[1].flags, 2u);
  EXPECT_EQ(t.entries[1].text, "");
  EXPECT_EQ(t.entries[1].resRefField, ResRefField(""));
  EXPECT_EQ(t.entries[2].text, "three");
}

// ReadEntry falls back to an empty record with flags 2 when there is no source or N is past its
// count.
TEST_F(TlkConvertTest, ReadEntryGivesTheSourcesEntryOrAnEmptyOne) {
  WriteFile("source.tlk", tlktest::BuildTable({{0xABCD0007, "LONGSOUNDNAME", -4, 5, "text", 99}}));
  TTlkCreator creator(GlobalPatchLoader(), Sink());
  TStringEntry entry;
  creator.ReadEntry(0, entry);  // no source yet
  EXPECT_EQ(entry.Flags, 2);
  EXPECT_EQ(entry.Text, "");
  creator.OpenSource("source.tlk");
  creator.ReadEntry(0, entry);
  EXPECT_EQ(entry.Flags, 7);
  // The sound name is cut only when records are written; the full name comes back here.
  EXPECT_EQ(entry.SoundResRef, "LONGSOUNDNAME");  // cut only when written
  EXPECT_EQ(entry.VolumeVariance, 0xFFFFFFFCu);  // the field is unsigned
  EXPECT_EQ(entry.PitchVariance, 5u);
  EXPECT_EQ(entry.SoundLength, 99);
  EXPECT_EQ(entry.Text, "text");
  creator.ReadEntry(1, entry);
  EXPECT_EQ(entry.Flags, 2);
  EXPECT_EQ(entry.SoundResRef, "");
  EXPECT_EQ(entry.Text, "");
}

// The 3 MiB text exceeds the writer's 256 KiB buffer and goes out as a piece of the source's
// memory. The 1.5 MB patched text also exceeds it, so AddCopy writes it at once and flushes.
// Letters put every 4093 bytes show up any piece that lands in the wrong place.
TEST_F(TlkConvertTest, LargeTextsPassThroughTheBuffers) {
  // Texts larger than the read and write windows, between small ones.
  std::string big(3 * 1024 * 1024 + 17, 'b');
  for (size_t i = 0; i < big.size(); i += 4093) big[i] = static_cast<char>('a' + i % 26);
  std::vector<TSourceEntry> source = {{1, "", 0, 0, "s"}, {1, "", 0, 0, big}, {1, "", 0, 0, "t"}};
  LoadPatch(">2\n" + big.substr(0, 1500000));
  tlktest::TWrittenTable t = Write(&source);
  ASSERT_EQ(t.entries.size(), 3u);
  EXPECT_EQ(t.entries[0].text, "s");
  EXPECT_TRUE(t.entries[1].text == big);
  EXPECT_TRUE(t.entries[2].text == big.substr(0, 1500000));
}

}  // namespace
