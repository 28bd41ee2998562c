/*
 * Tests the checker against small add-ons written into a temporary folder. Each case lists the
 * script and the files beside it in UTF-8; CheckInFolder converts the script and the clicks to
 * Windows-1250 before calling CheckScript. The main test requires exactly the expected findings,
 * in order, each with the expected line and severity and containing the expected text. The other
 * tests show that run-dependent names and paths go unreported, that CheckAddon records each file's
 * encoding and each finding's section, and that an unreadable Rules.txt yields a single error.
 */
#include "check/ScriptChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"
#include "support/TlkTables.h"

namespace {

struct TExpected {
  int line;
  TSeverity severity;
  std::string text;  // UTF-8; a part of the finding's text
};

struct TCase {
  const char* name;
  const char* script;                          // UTF-8, "\n" between lines
  std::map<std::string, std::string> files;  // add-on files beside Rules.txt
  std::vector<std::string> clicks;
  // The count must match exactly, so any extra finding fails the case.
  std::vector<TExpected> expected;  // in the order reported; nothing else may be reported
};

const auto E = TSeverity::Error;
const auto W = TSeverity::Warning;

// One line per finding, converted back to UTF-8. An empty result means nothing was reported, which
// WhatARunDecidesIsNotReported relies on.
std::string Describe(const TCheckResult& result) {
  std::string all;
  for (const TFinding& f : result.Findings)
    all += codepage::Cp1250ToUtf8(f.File) + ":" + std::to_string(f.Line) + " [" + codepage::Cp1250ToUtf8(f.Section) + "] " +
           (f.Severity == E ? "error: " : "warning: ") + codepage::Cp1250ToUtf8(f.Text) + "\n";
  return all;
}

TCheckResult CheckInFolder(const TCase& c) {
  TTempFolder folder;
  for (const auto& [name, content] : c.files) {
    // Top-level names get "." as their folder. Nested names such as "obr/ok.bmp" get their folders
    // created before the file is written.
    std::filesystem::create_directories(std::filesystem::path(name).parent_path().empty()
                                            ? std::filesystem::path(".")
                                            : std::filesystem::path(name).parent_path());
    tlktest::WriteFile(name, content);
  }
  std::vector<std::string> clicks;
  // Clicks are converted like the script, so a click such as "Pryč" is compared in the same
  // encoding as the section names.
  for (const std::string& click : c.clicks) clicks.push_back(codepage::Utf8ToCp1250(click));
  return CheckScript(SplitLines(codepage::Utf8ToCp1250(c.script)), clicks);
}

// Each kind of mistake in a small script, found on its line, and nothing else.
TEST(ScriptCheckerTest, EachKindOfMistakeIsFoundOnItsLine) {
  // A 2x2 bitmap that loads, for pictures that must pass.
  const std::string validBmp = testpic::SolidBmp(2, 2, 0x102030);
  const TCase cases[] = {
      {"unknown command word", "[Init]\nFOO bar\nquit", {}, {}, {{2, E, "unknown command word \"FOO\""}}},
      {"tab after a command word",
       "[Init]\nMESSAGE\tahoj",
       {},
       {},
       {{2, E, "\"MESSAGE<tab>ahoj\": only a blank separates a command word from its arguments"}}},
      {"no [Init]", "[Start]\nQUIT", {}, {}, {{0, E, "there is no section [Init]"}}},
      {"missing arguments and registry roots",
       "[Init]\nCP a.txt\nREGWRITE\nMKDIR   \nREGSET V HKEY_LOCAL_MACHINE\\S\\v\nREGWRITE 1 hkey_current_user\\S\\v\n"
       "REGDELETEKEY \\HKEY_CURRENT_USER\\S\nREGWRITE ${X} ${ROOT}\\S\\v\nSET X 1\nSET ROOT HKEY_USERS",
       {{"a.txt", "a"}},
       {},
       {{2, E, "CP needs at least 2 arguments: a file or folder name is missing"},
        {3, E, "REGWRITE needs at least 2 arguments"},
        {4, E, "MKDIR needs at least 1 argument: a file or folder name is missing"},
        {6, E, "REGWRITE: \"hkey_current_user\" is no registry root"},
        {7, E, "REGDELETEKEY: \"\" is no registry root"}}},
      {"header near misses",
       "[Init]\nQUIT\n[Konec] \n[ Odinstalovat]\n  [Init]\n[Seznam] # x\n[Moje sekce]\n[a]b]",
       {},
       {},
       {{3, W, "\"[Konec] \" ends the section before it but starts no section"},
        {4, W, "\"[ Odinstalovat]\" ends the section"},
        {5, W, "\"  [Init]\" ends the section"},
        {6, W, "\"[Seznam] # x\" ends the section"}}},
      {"duplicate section", "[Init]\nQUIT\n[init]\nQUIT", {}, {}, {{3, W, "defined again; only the first one, at line 1, ever runs"}}},
      {"sections that do not exist",
       "[Init]\nBUTTON 1 2 NONE NONE NONE NONE Odinstalovat\nDOSECTION Konec \nBUTTON 1 2 NONE NONE NONE NONE Init\n"
       "DOSECTION ${X}\nSET X Init",
       {},
       {"Pryč", "Init"},
       {{0, E, "--click clicks the button that runs section [Pryč], which does not exist"},
        {2, E, "BUTTON runs section [Odinstalovat], which does not exist"},
        {3, E, "DOSECTION runs section [Konec ], which does not exist (the name has blanks around it)"}}},
      {"ignored words",
       "[Init]\nSET G x\nCP a.txt ${G}Čti mě.txt\nPATCH2TLK p.txt s.tlk d.tlk navíc\nCP a.txt ${G}b.txt  ",
       {{"a.txt", "a"}, {"p.txt", ">1\r\nx\r\n"}, {"s.tlk", "x"}},
       {},
       {{3, W, "CP ignores \"mě.txt\" (a name with blanks must come from a variable"},
        {4, W, "PATCH2TLK ignores \"navíc\""}}},
      {"numbers that do not convert",
       "[Init]\nBUTTON 1x 2 NONE NONE NONE NONE\nSETPROGRESSBAR - 5\nSET _PROGRESS abc\nASK4VARS X ten JMENO\n"
       "SETPATHPARAMS 1 2 BU9 $FFZZ Arial\nSETINFOPARAMS 1 2 3 4 b12 $ff -\nBUTTON ${A} 2 NONE\nSET A 1",
       {},
       {},
       {{2, E, "BUTTON: \"1x\" is not a number"},
        {4, E, "SET _PROGRESS: \"abc\" is not a number"},
        {5, E, "ASK4VARS: \"ten\" is not a number"},
        {6, E, "SETPATHPARAMS: \"$FFZZ\" is not a number"}}},
      {"pictures missing or broken",
       "[Init]\nSET _IMAGE pozadi.jpg\nSETPROGRESSBAR 1 2 bad.bmp\nBUTTON 1 2 Ok.BMP none NONE obr\\OK.bmp\n"
       "ASK4VARS BACKGROUND chybi.ico JMENO",
       {{"bad.bmp", "BM not really"}, {"ok.bmp", validBmp}, {"obr/ok.bmp", validBmp}},
       {},
       {{2, E, "SET _IMAGE: picture \"pozadi.jpg\" is not in the add-on"},
        {3, E, "SETPROGRESSBAR: picture \"bad.bmp\" cannot be shown: "},
        {5, E, "ASK4VARS BACKGROUND: picture \"chybi.ico\" is not in the add-on"}}},
      {"source files missing from the add-on",
       "[Init]\nCP data\\chybi.txt x\nMV chybi2.txt y\nCP DATA\\Ok.txt x\nFOREACH F IN *.dat data\\*.TXT DO RM ${F}\n"
       "PATCH2TLK p.txt chybi.tlk d.tlk\nCP ${_TARGETPATH}x.txt y",
       {{"data/ok.txt", "x"}, {"p.txt", ">1\r\nx\r\n"}},
       {},
       {{2, E, "CP: file \"data\\chybi.txt\" is not in the add-on"},
        {3, W, "MV: file \"chybi2.txt\" is not in the add-on"},
        {5, W, "FOREACH: \"*.dat\" matches no file of the add-on"},
        {6, E, "PATCH2TLK: file \"chybi.tlk\" is not in the add-on"}}},
      {"patch files",
       "[Init]\nPATCH2TLK chybi.txt d.tlk\nPATCH2TLK p.txt d.tlk\nPATCH2TLK u.txt d.tlk\nPATCH2TLK P.TXT d.tlk",
       {{"p.txt", ">1\r\nahoj\r\n>12a\r\nx\r\n> 7\r\n"}, {"u.txt", "\xEF\xBB\xBF>1\r\nČaj 中\r\n"}},
       {},
       {{2, E, "PATCH2TLK: patch file \"chybi.txt\" is not in the add-on"},
        {4, E, "PATCH2TLK: Soubor u.txt, radek 2: znak U+4E2D nelze prevest do kodovani Windows-1250"},
        {-3, E, "header line \">12a\": "}}},  // line 3 of p.txt, after the script's own findings
      {"variables no line sets",
       "[Init]\nSET A 1\nMESSAGE ${A} ${b} ${_TARGETPATH} ${AutoReplace1}\nGETPATH C x\nRM ${c}${D}\n"
       "FOREACH F IN a DO MESSAGE ${F}\nSETFILEDATE E x.txt\nREGSET R HKEY_CURRENT_USER\\x\\y\nMESSAGE ${R}\n"
       "ASK4VARS JMENO\nGETFILEDATE G x.txt\nGETFILEPATH H x\nMESSAGE ${jmeno}${G}${H}${Č}\nSET č 1",
       {{"x.txt", "x"}},
       {},
       {{3, E, "variable b is used, but no line of the script sets it"},
        {5, E, "variable D is used"},
        {7, E, "variable E is used"}}},
  };
  for (const TCase& c : cases) {
    TCheckResult result = CheckInFolder(c);
    std::string all = Describe(result);
    // Asserted first, so that the indexing below stays within both vectors.
    ASSERT_EQ(result.Findings.size(), c.expected.size()) << c.name << "\n" << all;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const TFinding& f = result.Findings[i];
      const TExpected& want = c.expected[i];
      // Findings from other files are compared by their negated line, matching the {-3, ...} entry
      // of the patch-file case.
      EXPECT_EQ(f.File == "Rules.txt" ? f.Line : -f.Line, want.line) << c.name << "\n" << all;
      EXPECT_EQ(f.Severity, want.severity) << c.name << "\n" << all;
      // Only a part of the text is required, so messages may carry more after it.
      EXPECT_NE(codepage::Cp1250ToUtf8(f.Text).find(want.text), std::string::npos)
          << c.name << ": wanted \"" << want.text << "\"\n" << all;
    }
  }
}

// What depends on a variable's value, or on a folder a CD changes to, is not guessed at.
TEST(ScriptCheckerTest, WhatARunDecidesIsNotReported) {
  // Each case must report nothing at all. The "after CD" case would otherwise report both missing
  // files.
  const TCase cases[] = {
      {"a name set from a variable may be any name", "[Init]\nGETPATH ${N} x\nMESSAGE ${B}\nSET N y", {}, {}, {}},
      {"after CD the add-on's files are elsewhere", "[Init]\nCD sub\nCP chybi.txt x\nSET _IMAGE chybi.jpg", {}, {}, {}},
      {"_FOREACHPATH moves the search", "[Init]\nSET _FOREACHPATH x\\\nFOREACH F IN *.dat DO RM ${F}", {}, {}, {}},
      {"references and comments", "# no section yet\nFOO\n[Init]\n# FOO\n${CMD} x\nCP ${A} ${B} \nSET A 1\nSET B 2\nSET CMD QUIT", {}, {}, {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Describe(CheckInFolder(c)), "") << c.name;
}

// The section a finding is in, and the encoding each text file was read in.
TEST(ScriptCheckerTest, FindingsNameTheirSectionAndFilesTheirEncoding) {
  TTempFolder folder;
  // UTF-8 with a BOM and CRLF line ends. The section name "Další" arrives as UTF-8 bytes.
  tlktest::WriteFile("Rules.txt", "\xEF\xBB\xBF[Init]\r\nDOSECTION Dalš\xC3\xAD\r\n[Další]\r\nPATCH2TLK p.txt d.tlk\r\nFOO\r\n");
  // The length 6 is given explicitly because the UTF-16LE bytes after the FF FE mark hold NULs.
  tlktest::WriteFile("p.txt", std::string("\xFF\xFE>\x00" "1\x00", 6));
  TCheckResult result = CheckAddon({});
  // Two files: Rules.txt, then p.txt, which the PATCH2TLK check read.
  ASSERT_EQ(result.Files.size(), 2u);
  EXPECT_EQ(result.Files[0].File, "Rules.txt");
  EXPECT_EQ(result.Files[0].Encoding, TTextEncoding::Utf8Bom);
  EXPECT_EQ(result.Files[1].File, "p.txt");
  EXPECT_EQ(result.Files[1].Encoding, TTextEncoding::Utf16Le);
  ASSERT_EQ(result.Findings.size(), 1u) << Describe(result);
  EXPECT_EQ(result.Findings[0].Line, 5);
  EXPECT_EQ(result.Findings[0].Section, codepage::Utf8ToCp1250("Další"));
  EXPECT_TRUE(result.HasErrors());
}

// A script the checker cannot read is one error, not a crash.
TEST(ScriptCheckerTest, UnreadableScriptIsOneError) {
  TTempFolder folder;
  // With no Rules.txt in the folder, the read failure becomes the only finding.
  TCheckResult missing = CheckAddon({});
  ASSERT_EQ(missing.Findings.size(), 1u);
  EXPECT_EQ(missing.Findings[0].Text, "Cannot open file Rules.txt");
  // The UTF-8 character U+4E2D has no Windows-1250 form, so decoding fails before any line is
  // checked.
  tlktest::WriteFile("Rules.txt", "\xEF\xBB\xBF[Init]\r\nMESSAGE \xE4\xB8\xAD\r\n");
  TCheckResult unconvertible = CheckAddon({});
  ASSERT_EQ(unconvertible.Findings.size(), 1u);
  EXPECT_EQ(unconvertible.Findings[0].Text, "Soubor Rules.txt, radek 2: znak U+4E2D nelze prevest do kodovani Windows-1250");
  EXPECT_TRUE(unconvertible.HasErrors());
}

}  // namespace
