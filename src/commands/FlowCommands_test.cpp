// ERROR, MESSAGE, QUIT, TEST, SET, DOSECTION and FOREACH.

#include <filesystem>

#include "support/ScriptFixture.h"

using FlowCommandsTest = ScriptFixture;

TEST_F(FlowCommandsTest, ErrorRaisesItsExpandedTextUnconverted) {
  GlobalParams().SetParam("W", "world");
  Load("[A]\nERROR hello ${W}\\n\n[B]\nERROR\n[C]\nERROR ${Nope}");
  EXPECT_EQ(Run("A"), "Chyba na radku 2 - hello world\\n");
  EXPECT_EQ(Run("B"), "Chyba na radku 4 - ");
  EXPECT_EQ(Run("C"), "Chyba na radku 6 - " + kUnknownVariable + "Nope");
}

// The value "a\nb" comes in through a variable after the line breaks were converted, so it stays
// literal. The conversion is case sensitive, so "\N" is kept too. Only the one blank after MESSAGE
// is taken as the delimiter, so "  two  " keeps its other blanks.
TEST_F(FlowCommandsTest, MessageConvertsLineBreaksBeforeExpansion) {
  GlobalParams().SetParam("V", "a\\nb");
  Load("[Init]\nMESSAGE Line1\\nLine2\nMESSAGE ${V}\nMESSAGE\nMESSAGE   two  \nMESSAGE \\N");
  EXPECT_EQ(Run("Init"), "");
  ASSERT_EQ(desktop.messages.size(), 5u);
  EXPECT_EQ(desktop.messages[0], "Line1\r\nLine2");
  EXPECT_EQ(desktop.messages[1], "a\\nb");
  EXPECT_EQ(desktop.messages[2], "");
  EXPECT_EQ(desktop.messages[3], "  two  ");
  EXPECT_EQ(desktop.messages[4], "\\N");
}

// QUIT throws before the next line runs, so the SET in section A never stores AFTER. Its text is
// shown without converting "\n".
TEST_F(FlowCommandsTest, QuitShowsItsTextUnconvertedThenEndsTheRun) {
  Load("[A]\nQUIT Bye\\n ${X}\nSET after 1\n[B]\nQUIT \n[C]\nQUIT  \n[D]\nQUIT");
  GlobalParams().SetParam("X", "x");
  EXPECT_THROW(parser->RunSection("A"), QuitRequest);
  EXPECT_EQ(Var("AFTER"), "(missing)");
  EXPECT_THROW(parser->RunSection("B"), QuitRequest);  // one blank: the delimiter, no dialog
  EXPECT_THROW(parser->RunSection("C"), QuitRequest);  // two blanks: a dialog with one blank
  EXPECT_THROW(parser->RunSection("D"), QuitRequest);
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[0], "Bye\\n x");
  EXPECT_EQ(desktop.messages[1], " ");
}

// Each line stores a different letter only when its TEST runs the command. A lone "!" word
// negates, while "!x" is read as a path. Line J nests one TEST inside another, and the bare "TEST
// file.txt" runs an empty command without an error.
TEST_F(FlowCommandsTest, TestRunsItsCommandByExistence) {
  std::filesystem::create_directory(dir / "Folder");
  WriteFile("file.txt", "x");
  WriteFile("!x", "x");
  Load("[Init]\n"
       "TEST Folder SET a 1\n"
       "TEST file.txt SET b 1\n"
       "TEST FILE.TXT SET c 1\n"  // letter case ignored, as on Windows
       "TEST missing SET d 1\n"
       "TEST ! missing SET e 1\n"
       "TEST ! file.txt SET f 1\n"
       "TEST !x SET g 1\n"  // "!x" is a path, not a negation
       "TEST *.txt SET h 1\n"
       "TEST Fold* SET i 1\n"  // first found is a folder: no file
       "TEST file.txt TEST Folder SET j 1\n"
       "TEST file.txt\n"
       "TEST Folder\\..\\file.txt SET k 1\n");
  EXPECT_EQ(Run("Init"), "");
  for (const char* set : {"A", "B", "C", "E", "G", "H", "J", "K"}) EXPECT_EQ(Var(set), "1") << set;
  for (const char* unset : {"D", "F", "I"}) EXPECT_EQ(Var(unset), "(missing)") << unset;
}

// A failure in the command that TEST runs gets the line prefix only once. An unknown variable in
// the path word fails before anything is checked.
TEST_F(FlowCommandsTest, TestWrapsErrorsOfItsCommandOnce) {
  Load("[Init]\nTEST ! missing FOO\n");
  EXPECT_EQ(Run("Init"), "Chyba na radku 2 - Neplatny prikaz: FOO");
  Load("[Init]\nTEST ${Nope} SET a 1\n");
  EXPECT_EQ(Run("Init"), "Chyba na radku 2 - " + kUnknownVariable + "Nope");
}

// The name is upper-cased but not expanded, so "${A}" becomes a name of its own. A bare SET stores
// an empty name with an empty value.
TEST_F(FlowCommandsTest, SetStoresUnexpandedNamesAndRefreshesForReservedOnes) {
  GlobalParams().SetParam("A", "1");
  Load("[Init]\nSET x\nSET\nSET ${A} v\nSET _TITLE Setup ${A}\nSET other 2");
  int before = desktop.repaints;
  EXPECT_EQ(Run("Init"), "");
  EXPECT_EQ(Var("X"), "");
  EXPECT_EQ(Var(""), "");
  EXPECT_EQ(Var("${A}"), "v");
  EXPECT_EQ(form.Caption, "Setup 1");
  // Only names beginning with "_" refresh the form, so the other four SETs add no repaint.
  EXPECT_EQ(desktop.repaints, before + 1);  // only the reserved name refreshed
}

// CmdSet stores the value before it refreshes the form. The refresh then fails to convert "abc",
// but the value stays stored.
TEST_F(FlowCommandsTest, SetOfABadProgressStoresThenFailsInTheRefresh) {
  Load("[Init]\nSET _PROGRESS abc\n");
  EXPECT_EQ(Run("Init"), "Chyba na radku 2 - 'abc' is not a valid integer value");
  EXPECT_EQ(Var("_PROGRESS"), "abc");
}

// The whole expanded rest is the section name, blanks included. An empty rest runs the section
// headed "[]". In "DOSECTION  Work" the second blank becomes part of the name, so " Work" is not
// found.
TEST_F(FlowCommandsTest, DoSectionTakesTheWholeRestAsTheName) {
  Load("[Init]\nDOSECTION My Section\n[My Section]\nSET a 1\n[]\nSET b 1\n[Empty]\nDOSECTION");
  EXPECT_EQ(Run("Init"), "");
  EXPECT_EQ(Var("A"), "1");
  EXPECT_EQ(Run("Empty"), "");
  EXPECT_EQ(Var("B"), "1");
  Load("[Init]\nDOSECTION  Work\n[Work]\n");
  EXPECT_EQ(Run("Init"), "Chyba na radku 2 - Sekce  Work neexistuje");
}

// The IN and DO keywords are compared before expansion and in any letter case. So in E, "${D}"
// expands to a plain item "DO". An empty expansion in D still visits once with an empty value,
// giving "[]".
TEST_F(FlowCommandsTest, ForeachOverWords) {
  GlobalParams().SetParam("L", "a b");
  GlobalParams().SetParam("E", "");
  GlobalParams().SetParam("D", "DO");
  Load("[A]\nFOREACH F IN a b c DO MESSAGE ${F}\n"
       "[B]\nFOREACH F IN ${L} DO MESSAGE ${F}\n"
       "[C]\nFOREACH F IN DO MESSAGE x\n"
       "[D]\nFOREACH F IN ${E} DO MESSAGE [${F}]\n"
       "[E]\nforeach F in x ${D} do MESSAGE ${F}\n");
  EXPECT_EQ(Run("A"), "");
  EXPECT_EQ(Run("B"), "");
  EXPECT_EQ(Run("C"), "");
  EXPECT_EQ(Run("D"), "");
  EXPECT_EQ(Run("E"), "");
  EXPECT_EQ(desktop.messages, (std::vector<std::string>{"a", "b", "c", "a", "b", "[]", "x", "DO"}));
  EXPECT_EQ(Var("F"), "DO");  // the variable keeps its last value
}

// Items are expanded while the keywords are still being collected. So C's unknown variable fails
// before the command runs even once.
TEST_F(FlowCommandsTest, ForeachKeywordErrorsComeBeforeAnyItem) {
  Load("[A]\nFOREACH F IN a b\n[B]\nFOREACH F a b DO x\n[C]\nFOREACH F IN ${Nope} DO MESSAGE 1\n");
  EXPECT_EQ(Run("A"), "Chyba na radku 2 - Foreach: ocekavano klicove slovo DO");
  EXPECT_EQ(Run("B"), "Chyba na radku 4 - Foreach: ocekavano klicove slovo IN");
  EXPECT_EQ(Run("C"), "Chyba na radku 6 - " + kUnknownVariable + "Nope");
  EXPECT_TRUE(desktop.messages.empty());
}

// For "a", the path "ax" is missing, so the negated TEST runs ERROR. That error ends the loop, and
// F keeps "a".
TEST_F(FlowCommandsTest, ForeachErrorEndsTheLoop) {
  Load("[Init]\nFOREACH F IN a b c DO TEST ! ${F}x ERROR stop at ${F}\n");
  EXPECT_EQ(Run("Init"), "Chyba na radku 2 - stop at a");
  EXPECT_EQ(Var("F"), "a");
}

// Each wildcard item is searched as _FOREACHPATH followed by the item. "*" also yields ".", ".."
// and the subfolder.
TEST_F(FlowCommandsTest, ForeachWildcardsSearchWithForeachPath) {
  std::filesystem::create_directories(dir / "data" / "sub");
  WriteFile("data/b.txt", "");
  WriteFile("data/A.TXT", "");
  WriteFile("data/.hidden.txt", "");
  WriteFile("data/c.bin", "");
  Load("[A]\nFOREACH F IN *.txt DO MESSAGE ${F}\n"
       "[B]\nFOREACH F IN * DO MESSAGE ${F}\n"
       "[C]\nFOREACH F IN nothing*.zip DO MESSAGE ${F}\n");
  GlobalParams().SetParam("_FOREACHPATH", "data\\");
  EXPECT_EQ(Run("A"), "");
  EXPECT_EQ(desktop.messages, (std::vector<std::string>{".hidden.txt", "A.TXT", "b.txt"}));
  desktop.messages.clear();
  EXPECT_EQ(Run("B"), "");
  EXPECT_EQ(desktop.messages,
            (std::vector<std::string>{".", "..", ".hidden.txt", "A.TXT", "b.txt", "c.bin", "sub"}));
  desktop.messages.clear();
  EXPECT_EQ(Run("C"), "");
  EXPECT_TRUE(desktop.messages.empty());
  // Without _FOREACHPATH the current folder is searched; a missing folder finds nothing.
  TProgramStores fresh;  // empty stores from here on
  WriteFile("top.txt", "");
  // The second loop searches a missing folder and finds nothing. So the last message is the one
  // "top.txt" from the first loop.
  Load("[A]\nFOREACH F IN *.txt DO MESSAGE ${F}\nFOREACH F IN nofolder\\*.txt DO MESSAGE ${F}\n");
  EXPECT_EQ(Run("A"), "");
  EXPECT_EQ(desktop.messages.back(), "top.txt");
}

TEST_F(FlowCommandsTest, ForeachOverAVeryLongListVisitsEveryItemInOrder) {
  constexpr int kItems = 100000;
  std::string list;
  for (int i = 0; i < kItems; ++i) list += " i" + std::to_string(i);
  GlobalParams().SetParam("HALF", "x y");
  // The doubled blank before DO does not end the list with an error. "${HALF}" expands to two
  // items, giving kItems + 2 visits.
  Load("[A]\nFOREACH F IN" + list + " ${HALF}  DO MESSAGE ${F}\n");
  EXPECT_EQ(Run("A"), "");
  ASSERT_EQ(desktop.messages.size(), static_cast<size_t>(kItems + 2));
  EXPECT_EQ(desktop.messages.front(), "i0");
  EXPECT_EQ(desktop.messages[kItems / 2], "i" + std::to_string(kItems / 2));
  EXPECT_EQ(desktop.messages[kItems - 1], "i" + std::to_string(kItems - 1));
  EXPECT_EQ(desktop.messages[kItems], "x");
  EXPECT_EQ(desktop.messages[kItems + 1], "y");
}
