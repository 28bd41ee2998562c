/*
 * Runs the file commands in one-section scripts inside the fixture's folder and checks the folder
 * afterwards. It looks at which names exist, what files hold, the error each failing line raises,
 * the messages MV shows, and that RMDIR, RM and MV let the section run on. Names in lines match
 * names on disk without regard to case.
 */
#include <fstream>
#include <set>
#include <sstream>

#include "support/ScriptFixture.h"

namespace fs = std::filesystem;

namespace {

class FileCommandsTest : public ScriptFixture {
 protected:
  // Paths are taken relative to the fixture's folder; binary mode keeps the bytes as written.
  std::string Read(const fs::path& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Lists one level only, so the contents of subfolders need their own call or check.
  std::set<std::string> Entries(const fs::path& folder = ".") {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / folder)) names.insert(e.path().filename().string());
    return names;
  }
  // Runs the lines as the body of one section; returns its error or "".
  std::string RunLines(const std::string& body) {
    Load("[S]\n" + body);
    return Run("S");
  }
};

TEST_F(FileCommandsTest, MkDirCreatesOneFolderOrRaisesTheIOError) {
  fs::create_directory("Old");
  const struct {
    const char* line;
    std::string error;
  } cases[] = {
      {"MKDIR new", ""},
      {"MKDIR OLD", "Chyba na radku 2 - I/O error 183"},
      {"MKDIR a\\b\\c", "Chyba na radku 2 - Invalid filename"},
      {"MKDIR  lead", ""},  // the rest keeps the second blank: " lead"
      {"MKDIR ${UNDEFINED}", "Chyba na radku 2 - " + kUnknownVariable + "UNDEFINED"},
      {"MKDIR ${P}sub", ""},
  };
  // Set after the table is built but before any line runs; the last case needs new from the first,
  // so the cases must run in order.
  GlobalParams().SetParam("P", "new\\");
  for (const auto& c : cases) EXPECT_EQ(RunLines(c.line), c.error) << c.line;
  // The failed cases leave nothing behind: no OLD, and no a or b from the nested name.
  EXPECT_EQ(Entries(), (std::set<std::string>{"Old", "new", " lead"}));
  EXPECT_TRUE(fs::is_directory("new/sub"));
}

TEST_F(FileCommandsTest, RmDirAndRmGoOnSilentlyWhateverFails) {
  fs::create_directories("full/inner");
  fs::create_directory("empty");
  WriteFile("a.txt", "a");
  WriteFile("b.txt", "b");
  // full still holds inner, so only empty goes; of the files only a.txt is removed, and DONE shows
  // that every failure let the section go on.
  EXPECT_EQ(RunLines("RMDIR full\n"
                     "RMDIR missing\n"
                     "RMDIR ${UNDEFINED}\n"
                     "RMDIR EMPTY\n"
                     "RM missing.txt\n"
                     "RM ${UNDEFINED}\n"
                     "RM *.txt\n"  // no wildcards: a file of that name
                     "RM full\n"   // a folder is not deleted
                     "RM A.TXT\n"
                     "SET DONE yes"),
            "");
  EXPECT_EQ(Var("DONE"), "yes");
  EXPECT_EQ(Entries(), (std::set<std::string>{"full", "b.txt"}));
  EXPECT_TRUE(fs::is_directory("full/inner"));
}

TEST_F(FileCommandsTest, CpCopiesTheFirstWordOntoTheSecond) {
  WriteFile("a.txt", "alpha");
  WriteFile("empty", "");
  WriteFile("old.txt", "old");
  GlobalParams().SetParam("SPACED", "with blank.txt");
  // Extra words after the target are ignored, and A.TXT onto OLD.TXT overwrites old.txt. A
  // variable holding a blank still makes one target, because the word is cut before expansion.
  EXPECT_EQ(RunLines("CP a.txt b.txt extra words\n"
                     "CP A.TXT OLD.TXT\n"
                     "CP empty empty.copy\n"
                     "CP a.txt ${SPACED}"),
            "");
  EXPECT_EQ(Read("b.txt"), "alpha");
  EXPECT_EQ(Read("old.txt"), "alpha");
  EXPECT_EQ(Read("empty.copy"), "");
  EXPECT_EQ(Read("with blank.txt"), "alpha");
  EXPECT_FALSE(fs::exists("extra"));
}

TEST_F(FileCommandsTest, CpRaisesWithTheNameItCouldNotUseAndChangesNothing) {
  WriteFile("a.txt", "alpha");
  fs::create_directory("Folder");
  const struct {
    const char* line;
    std::string error;
  } cases[] = {
      {"CP a.txt folder", "Cannot create file folder"},  // never into the folder
      {"CP a.txt a.txt", "Cannot create file a.txt"},
      {"CP a.txt A.TXT", "Cannot create file A.TXT"},
      {"CP a.txt missing\\b.txt", "Cannot create file missing\\b.txt"},
      {"CP nothing.txt new.txt", "Cannot open file nothing.txt"},
      {"CP folder new.txt", "Cannot open file folder"},
      {"CP ${UNDEFINED} new.txt", kUnknownVariable + "UNDEFINED"},
      {"CP a.txt ${UNDEFINED}", kUnknownVariable + "UNDEFINED"},
  };
  // Afterwards nothing new exists and the source is intact, so no failing copy leaves a partial
  // target.
  for (const auto& c : cases) EXPECT_EQ(RunLines(c.line), "Chyba na radku 2 - " + c.error) << c.line;
  EXPECT_EQ(Read("a.txt"), "alpha");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "Folder"}));
  EXPECT_TRUE(fs::is_empty("Folder"));
}

TEST_F(FileCommandsTest, MvRenamesOrShowsItsMessageAndGoesOn) {
  WriteFile("a", "A");
  WriteFile("b", "B");
  fs::create_directory("dir");
  // MV a b fails because b exists. An undefined name leaves itself and any later name empty in the
  // message. The last two lines move a file into a folder and rename the folder.
  EXPECT_EQ(RunLines("MV a b\n"
                     "MV ${UNDEFINED} b\n"
                     "MV a ${UNDEFINED}\n"
                     "MV missing c\n"
                     "MV A DIR\\moved\n"
                     "MV dir Dir2\n"
                     "SET DONE yes"),
            "");
  EXPECT_EQ(desktop.messages, (std::vector<std::string>{
                                  "Soubor a nelze prejmenovat na soubor b.",
                                  "Soubor  nelze prejmenovat na soubor .",
                                  "Soubor a nelze prejmenovat na soubor .",
                                  "Soubor missing nelze prejmenovat na soubor c.",
                              }));
  EXPECT_EQ(Var("DONE"), "yes");
  EXPECT_EQ(Entries(), (std::set<std::string>{"b", "Dir2"}));
  EXPECT_EQ(Read("b"), "B");
  EXPECT_EQ(Read("Dir2/moved"), "A");
}

TEST_F(FileCommandsTest, CdChangesWhereRelativeNamesLeadOrRaises) {
  fs::create_directory("Sub");
  WriteFile("Sub/in.txt", "inside");
  WriteFile("file", "");
  // Failing CDs leave the current folder where it was.
  EXPECT_EQ(RunLines("CD missing"), "Chyba na radku 2 - File not found");
  EXPECT_EQ(RunLines("CD missing\\deeper"), "Chyba na radku 2 - Invalid filename");
  EXPECT_EQ(RunLines("CD file"), "Chyba na radku 2 - I/O error 267");
  EXPECT_EQ(fs::current_path(), dir);
  // CD sub finds Sub, and relative names in CP then resolve inside it until CD .. returns.
  EXPECT_EQ(RunLines("CD sub\n"
                     "CP in.txt out.txt\n"
                     "CD ..\n"
                     "CP file SUB\\empty"),
            "");
  EXPECT_EQ(Read("Sub/out.txt"), "inside");
  EXPECT_TRUE(fs::exists("Sub/empty"));
  EXPECT_EQ(fs::current_path(), dir);
}

}  // namespace
