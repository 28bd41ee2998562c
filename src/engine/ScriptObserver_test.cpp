/*
 * Checks what a TScriptObserver hears during a run. A recording subclass appends one text per
 * callback, and the fixture sets it on the form before each test and removes it afterwards. The
 * cases cover the order of section and line events, a nested and a failing section among them, the
 * failures that RM, RMDIR and MV report and go past, and the silent observer a form hands out when
 * none is set.
 */
#include "engine/ScriptObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScriptFixture.h"

namespace {

// Writes down what it hears, one text per call.
class TRecordingObserver : public TScriptObserver {
 public:
  void SectionEntered(const std::string& name) override { heard.push_back("enter " + name); }
  void LineStarting(const std::string& section, int line, const std::string& text) override {
    heard.push_back(section + ":" + std::to_string(line) + " " + text);
  }
  void SectionLeft(const std::string& name) override { heard.push_back("leave " + name); }
  void FailureIgnored(const std::string& what) override { heard.push_back("ignored " + what); }
  std::vector<std::string> heard;
};

class ScriptObserverTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    form.SetObserver(&observer);
  }
  void TearDown() override {
    // Cleared before the fixture's own teardown so the form keeps no pointer to an observer that
    // is about to be destroyed.
    form.SetObserver(nullptr);
    ScriptFixture::TearDown();
  }
  TRecordingObserver observer;
};

// Every line that runs, nested sections included; a section that fails is not left.
TEST_F(ScriptObserverTest, HearsEachLineBeforeItRuns) {
  Load("[Init]\nSET A 1\n\nDOSECTION Sub\nMESSAGE ${A}\n[Sub]\n# comment\nSET B 2\n[Bad]\nERROR x\nMESSAGE never");
  ASSERT_EQ(Run("Init"), "");
  // Blank and comment lines are heard too, since LineStarting comes before ExecuteCommand drops
  // them; header lines never are.
  EXPECT_EQ(observer.heard, (std::vector<std::string>{"enter Init", "Init:2 SET A 1", "Init:3 ", "Init:4 DOSECTION Sub",
                                                       "enter Sub", "Sub:7 # comment", "Sub:8 SET B 2", "leave Sub",
                                                       "Init:5 MESSAGE ${A}", "leave Init"}));
  observer.heard.clear();
  EXPECT_EQ(Run("Bad"), "Chyba na radku 10 - x");
  // ERROR throws inside the loop, so SectionLeft is never called.
  EXPECT_EQ(observer.heard, (std::vector<std::string>{"enter Bad", "Bad:10 ERROR x"}));
}

// The failures RM, RMDIR and MV go on after are told, with what failed.
TEST_F(ScriptObserverTest, HearsTheFailuresCommandsIgnore) {
  WriteFile("keep.txt", "x");
  std::filesystem::create_directory(dir / "full");
  WriteFile("full/inside.txt", "x");
  Load("[Init]\nRM gone.txt\nRM ${NOBODY}\nRMDIR full\nRMDIR none\nMV gone.txt new.txt\nRM keep.txt\nRMDIR empty");
  // Created before Run, so the folder exists when RMDIR empty runs.
  std::filesystem::create_directory(dir / "empty");
  ASSERT_EQ(Run("Init"), "");
  std::vector<std::string> ignored;
  for (const std::string& h : observer.heard)
    if (h.rfind("ignored ", 0) == 0) ignored.push_back(h);
  // RM keep.txt and RMDIR empty succeed and report nothing. The unknown variable in RM ${NOBODY}
  // is reported, not raised.
  EXPECT_EQ(ignored, (std::vector<std::string>{"ignored RM: there is no file gone.txt",
                                               "ignored RM: " + kUnknownVariable + "NOBODY",
                                               "ignored RMDIR: folder full exists but could not be removed",
                                               "ignored RMDIR: there is no folder none",
                                               "ignored MV: gone.txt could not be renamed to new.txt"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "keep.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty"));
}

// Nobody listening is the normal run: the form hands out the silent observer.
TEST(ScriptObserverNobodyTest, FormWithoutObserverHasNobodyWatching) {
  TRecordingDesktop desktop;
  TMainForm form(desktop, "Setup");
  EXPECT_FALSE(form.Observer().Watching());
  TRecordingObserver observer;
  form.SetObserver(&observer);
  EXPECT_TRUE(form.Observer().Watching());
}

}  // namespace
