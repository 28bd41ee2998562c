/*
 * Tests the ask-dialog answers in three steps: parsing every accepted form and rejecting malformed
 * ones, typing into a four-box dialog by name and by number, and checking the JSON question events
 * that AnswerAskDialog writes. The dialog fixture has two boxes whose names differ only in letter
 * case and one box literally named "#5", so that name matching and number keys can be told apart.
 */
#include "desktop/console/ConsoleAskDialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "desktop/console/ConsoleDesktop.h"
#include "support/TempFolder.h"
#include "ui/AskForm.h"

namespace {

std::string Describe(const TAskAnswer& a) {
  std::string s = a.confirm ? "ok" : "cancel";
  // Renders the parse result as "ok [KEY|TEXT]...", so blanks, ";" and "=" inside keys and texts
  // stay visible in the expected strings.
  for (const auto& t : a.typings) s += " [" + t.key + "|" + t.text + "]";
  return s;
}

TEST(ConsoleAskAnswerTest, ParsesEveryForm) {
  const struct {
    std::string answer, parsed;
  } cases[] = {
      {"", "cancel"},
      {"cancel", "cancel"},
      {"CANCEL", "cancel"},
      {"ok", "ok"},
      {"OK", "ok"},
      {"ok:", "ok"},
      {"ok:NAME=Jan", "ok [NAME|Jan]"},
      {"ok:A=1;B=2", "ok [A|1] [B|2]"},
      {"ok:A=", "ok [A|]"},
      {"ok:A=  two  blanks  ", "ok [A|  two  blanks  ]"},
      {"ok:A=x;;y", "ok [A|x;y]"},
      {"ok:A=;;", "ok [A|;]"},
      {"ok:A=;;;B=1", "ok [A|;] [B|1]"},
      {"ok:A=x=y==z", "ok [A|x=y==z]"},
      {"ok:A==x", "ok [A|=x]"},
      {"ok:#2=second;#1=first", "ok [#2|second] [#1|first]"},
      {"ok: A =b", "ok [ A |b]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(ParseAskAnswer(c.answer)), c.parsed) << c.answer;
}

TEST(ConsoleAskAnswerTest, RejectsAnswersThatAreNoneOfTheForms) {
  for (const char* bad : {"yes", "okay", "ok NAME=x", "ok:NAME", "ok:=x", "ok:A=1;", "ok:A=1;B", "ok:A;B=1",
                          "ok:A;;B=1", "cancel:A=1"}) {
    EXPECT_THROW(ParseAskAnswer(bad), TBadAnswer) << bad;
  }
}

class ConsoleAskDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Box 1 is NAME, box 2 is City, box 3 is name and box 4 is "#5". Every box starts with "old",
    // so any box that was not typed still shows it.
    for (const char* name : {"NAME", "City", "name", "#5"}) dialog.AddBox(name).Edit.Text = "old";
    dialog.AddPushButton("&OK", 0, 0, 1);
  }
  std::string Typed() {
    std::string s;
    for (const TAskBox& b : dialog.Boxes) s += b.Edit.Text + "|";
    return s;
  }
  TMyAskForm dialog;
};

TEST_F(ConsoleAskDialogTest, TypesByNameIntoEveryBoxOfThatNameAndByNumber) {
  TypeAskAnswer(ParseAskAnswer("ok:Name=Jan;#2=Brno"), dialog);
  // "Name" matches boxes 1 and 3 regardless of case, and "#2" is City. Box 4 is not touched.
  EXPECT_EQ(Typed(), "Jan|Brno|Jan|old|");
  // A key that looks like a number only when it is one: "#5" is box 5, which
  // does not exist; the box named "#5" is box 4.
  EXPECT_THROW(TypeAskAnswer(ParseAskAnswer("ok:#5=x"), dialog), TBadAnswer);
  TypeAskAnswer(ParseAskAnswer("ok:#4=by number;city=later;CITY=last"), dialog);
  EXPECT_EQ(Typed(), "Jan|last|Jan|by number|");
}

TEST_F(ConsoleAskDialogTest, UnknownBoxTypesNothing) {
  // The first key is valid each time, yet nothing is typed, because the bad second key (no such
  // name, box 0, or a capped huge number) is found before any typing.
  for (const char* answer : {"ok:NAME=x;SURNAME=y", "ok:NAME=x;#0=y", "ok:#99999999999=y"}) {
    EXPECT_THROW(TypeAskAnswer(ParseAskAnswer(answer), dialog), TBadAnswer) << answer;
    EXPECT_EQ(Typed(), "old|old|old|old|") << answer;
  }
}

TEST_F(ConsoleAskDialogTest, AnswerWritesTheQuestionAndGivesTheResult) {
  TTempFolder folder;
  // Opened with "w+b" so that the same handle can be rewound and read back after the events are
  // written.
  FILE* out = std::fopen("out.txt", "w+b");
  ASSERT_NE(out, nullptr);
  {
    TConsoleOutput output(out, true);
    const std::string ok = "ok:NAME=Jan";
    EXPECT_EQ(AnswerAskDialog(dialog, &ok, output), 1);
    EXPECT_EQ(dialog.Boxes[0].Edit.Text, "Jan");
    EXPECT_EQ(AnswerAskDialog(dialog, nullptr, output), 2);
    const std::string bad = "ok:NOBOX=1";
    EXPECT_THROW(AnswerAskDialog(dialog, &bad, output), TBadAnswer);
  }
  std::rewind(out);
  std::string written;
  for (int c; (c = std::fgetc(out)) != EOF;) written += static_cast<char>(c);
  std::fclose(out);
  // The question shows the texts the boxes offered before the answer.
  EXPECT_NE(written.find("\"boxes\":[{\"name\":\"NAME\",\"text\":\"old\",\"left\":0,\"top\":0,\"width\":121,"
                         "\"height\":21}"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("\"buttons\":[{\"kind\":\"push\",\"caption\":\"&OK\",\"result\":1,"), std::string::npos)
      << written;
  // Each event ends with the answer as given followed by its result: ok, cancel for the missing
  // answer, and bad answer for the unknown box.
  EXPECT_NE(written.find("\"answer\":\"ok:NAME=Jan\",\"result\":\"ok\"}"), std::string::npos) << written;
  EXPECT_NE(written.find("\"answer\":\"\",\"result\":\"cancel\"}"), std::string::npos) << written;
  EXPECT_NE(written.find("\"answer\":\"ok:NOBOX=1\",\"result\":\"bad answer\"}"), std::string::npos) << written;
}

}  // namespace
