/*
 * Tests the interpreter through ScriptFixture: Load takes a script, Run runs a section and gives
 * its error text or empty, and Var reads a variable, which reads "(missing)" when it was never
 * set. The cases cover cutting words, finding headers and where sections end, comments and the
 * case of command words, command words taken from variables, the line prefix added at each nesting
 * level, the depth limit, and a script with many sections.
 */
#include "engine/CommandParser.h"

#include "support/ScriptFixture.h"

using SectionRunnerTest = ScriptFixture;

TEST(ExtractWordTest, CutsAtDelimitersAndSkipsLeadingControlCharacters) {
  std::string t = "SET  X   1";
  EXPECT_EQ(TCommandParser::NextWord(t), "SET");
  // The cursor skips leading delimiters and consumes the single delimiter after the word, so "SET
  // X   1" keeps one of its two spaces.
  EXPECT_EQ(t, " X   1");
  EXPECT_EQ(TCommandParser::NextWord(t), "X");
  EXPECT_EQ(t, "  1");
  EXPECT_EQ(TCommandParser::NextWord(t), "1");
  EXPECT_EQ(t, "");
  EXPECT_EQ(TCommandParser::NextWord(t), "");

  std::string tab = "\t a\tb c";
  EXPECT_EQ(TCommandParser::NextWord(tab), "a\tb");  // a tab is no separator
  std::string reg = "HKEY_CURRENT_USER/Software\\Game";
  EXPECT_EQ(TCommandParser::ExtractWord(reg, "\\/"), "HKEY_CURRENT_USER");
  EXPECT_EQ(reg, "Software\\Game");
  std::string lead = " /x";
  // The space is skipped as a blank though it is no delimiter here; the "/" then ends an empty
  // word and is consumed.
  EXPECT_EQ(TCommandParser::ExtractWord(lead, "\\/"), "");
  EXPECT_EQ(lead, "x");
}

TEST_F(SectionRunnerTest, FindsHeadersWithoutRegardToCaseButOnlyWholeLines) {
  Load("[init]\nSET a 1\n[Init] \nSET b 2\n[Other]\nSET c 3");
  EXPECT_EQ(Run("Init"), "");
  EXPECT_EQ(Var("A"), "1");
  EXPECT_EQ(Var("B"), "(missing)");  // "[Init] " ended the section
  // The name is taken as written: "[INIT ]" matches no header.
  EXPECT_EQ(Run("Init "), "Sekce Init  neexistuje");
}

TEST_F(SectionRunnerTest, ASectionEndsAtAnyLineStartingWithBracketAfterBlanks) {
  Load("[A]\nSET a 1\n   [anything\nSET b 2\n[Empty]\n[Last]\nSET c 3\nSET d 4");
  EXPECT_EQ(Run("A"), "");
  EXPECT_EQ(Var("B"), "(missing)");
  EXPECT_EQ(Run("Empty"), "");
  EXPECT_EQ(Run("Last"), "");
  EXPECT_EQ(Var("D"), "4");
  Load("before\n[End]");
  EXPECT_EQ(Run("End"), "");
}

TEST_F(SectionRunnerTest, BlankLinesCommentsAndCommandWordCase) {
  Load("[Init]\n\n \t \n# note\n#note\nset x 1\nSet y 2\nSET\tz 3");
  EXPECT_EQ(Run("Init"), "Chyba na radku 8 - Neplatny prikaz: SET\tz");
  EXPECT_EQ(Var("X"), "1");
  EXPECT_EQ(Var("Y"), "2");
}

TEST_F(SectionRunnerTest, CommandWordsComeFromVariables) {
  GlobalParams().SetParam("CMD", "set");
  GlobalParams().SetParam("HASH", "#x");
  GlobalParams().SetParam("TWO", "SET X");
  Load("[Init]\n${CMD} v 1\n${HASH} anything ${Undefined}\n${TWO} 2");
  EXPECT_EQ(Run("Init"), "Chyba na radku 4 - Neplatny prikaz: SET X");
  EXPECT_EQ(Var("V"), "1");
  Load("[Init]\n#${UNDEFINED}");
  // The word is expanded before the '#' test, so an unknown variable in a comment's first word
  // still fails.
  EXPECT_EQ(Run("Init"), "Chyba na radku 2 - " + kUnknownVariable + "UNDEFINED");
}

TEST_F(SectionRunnerTest, NestedErrorsCarryTheFailingLineAtEveryLevel) {
  Load("[Init]\nDOSECTION Work\n[Work]\nFOO");
  // Both prefixes say 4: CurrentLine is a member the nested run set to 4, and the outer catch
  // reads it after that run failed.
  EXPECT_EQ(Run("Init"), "Chyba na radku 4 - Chyba na radku 4 - Neplatny prikaz: FOO");
  Load("[Init]\nDOSECTION Work");
  EXPECT_EQ(Run("Init"), "Chyba na radku 2 - Sekce Work neexistuje");
  Load("[A]\nDOSECTION B\n[B]\nDOSECTION C\n[C]\nSET ok 1\nERROR boom");
  EXPECT_EQ(Run("A"), "Chyba na radku 7 - Chyba na radku 7 - Chyba na radku 7 - boom");
  EXPECT_EQ(parser->CurrentLine, 7);
}

TEST_F(SectionRunnerTest, CurrentLineIsNotRestoredAfterANestedSection) {
  // The loop's second item fails after the first ran a nested section.
  Load("[Init]\nFOREACH i IN Sub Missing DO DOSECTION ${i}\n[Sub]\nSET x 1\n");
  EXPECT_EQ(Run("Init"), "Chyba na radku 4 - Sekce Missing neexistuje");
}

TEST_F(SectionRunnerTest, BoundedRecursionWorksAndEndlessRecursionStopsWithAnError) {
  // Each level goes one folder deeper until it finds the file "stop", 300 levels down.
  GlobalParams().SetParam("N", "");
  // Each level appends "a/" and recurses while N's "stop" is absent, so it ends after 300 levels,
  // below the 1000 limit.
  Load("[Deep]\nSET N ${N}a/\nTEST ! ${N}stop DOSECTION Deep\n");
  std::string path;
  for (int i = 0; i < 300; ++i) path += "a/";
  std::filesystem::create_directories(dir / path);
  WriteFile(path + "stop", "");
  EXPECT_EQ(Run("Deep"), "");
  EXPECT_EQ(Var("N"), path);

  Load("[Loop]\nDOSECTION Loop");
  std::string error = Run("Loop");
  EXPECT_NE(error.find("Prilis mnoho vnorenych sekci"), std::string::npos);
  // rfind at 0 tests that the error starts with the prefix.
  EXPECT_EQ(error.rfind("Chyba na radku 2 - ", 0), 0u);
  // The parser is usable afterwards.
  Load("[Init]\nSET after 1");
  EXPECT_EQ(Run("Init"), "");
}

TEST_F(SectionRunnerTest, AScriptOfManySectionsFindsEachAndTheFirstOfTwoSpellings) {
  constexpr int kSections = 20000;
  std::string script = "[Main]\n";
  for (int i = 0; i < kSections; ++i) script += "DOSECTION s" + std::to_string(i) + "\n";
  for (int i = 0; i < kSections; ++i) script += "[S" + std::to_string(i) + "]\nSET LAST " + std::to_string(i) + "\n";
  // A second header for s19999 comes later; the index keeps the first one, so LAST ends as 19999.
  script += "[s19999]\nSET LAST second spelling\n";
  Load(script);
  EXPECT_EQ(Run("MAIN"), "");
  EXPECT_EQ(Var("LAST"), std::to_string(kSections - 1));
}
