// The install journal where the system's rights and file systems matter: a
// full disk while a record is appended, a journal others could change, a
// journal on another file system than the game.

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "support/FileFacts.h"
#include "support/ScriptFixture.h"

namespace fs = std::filesystem;

namespace {

class JournalSafetyTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    fs::create_directories("game/data");
    WriteFile("game/dialog.tlk", "original talk table");
    WriteFile("game/data/keep.txt", "keep");
    WriteFile("addon.txt", "add-on file");
    for (const char* name : {"game/dialog.tlk", "game/data/keep.txt"})
      fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(50));
  }

  // Each entry's content (or "/" for a folder) and date.
  static std::map<std::string, std::pair<std::string, int64_t>> State(const fs::path& root) {
    std::map<std::string, std::pair<std::string, int64_t>> state;
    for (const auto& e : fs::recursive_directory_iterator(root))
      state[fs::relative(e.path(), root).string()] = {e.is_directory() ? "/" : ReadFile(e.path()),
                                                      e.is_directory() ? 0 : ModifiedTimeOf(e.path())};
    return state;
  }
  static std::string ReadFile(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every kind of file change, with backups of a replaced and a removed file.
  std::string Install(const std::string& journal) const {
    return "[Install]\nSET _JOURNAL " + journal +
           "\nMKDIR game\\override\nCP addon.txt game\\override\\new.txt\nCP addon.txt game\\dialog.tlk\n"
           "RM game\\data\\keep.txt\nSET D 1.2.2003 4:05:06\nSETFILEDATE D game\\override\\new.txt\nSET _JOURNAL\n";
  }
};

}  // namespace

// An append the disk has room for only part of is cut back: the journal on
// disk stays whole lines, the change is not made, and undo restores the rest.
TEST_F(JournalSafetyTest, AFullDiskNeverLeavesATornJournal) {
  const auto before = State("game");
  Load("[A]\nSET _JOURNAL install.log\nMKDIR game\\override\nCP addon.txt game\\override\\a.txt\n"
       "[B]\nCP addon.txt game\\dialog.tlk\n[Stop]\nSET _JOURNAL\n[U]\nUNDO install.log\n");
  ASSERT_EQ(Run("A"), "");
  const std::string whole = ReadFile("install.log");
  ASSERT_EQ(whole.back(), '\n');

  struct sigaction ignore {}, old{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &old), 0);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limit = saved;
  limit.rlim_cur = whole.size() + 20;  // room for part of the next record only
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string error = Run("B");
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);

  EXPECT_EQ(error, "Chyba na radku 6 - Journal " + (dir / "install.log").string() + " cannot be written");
  EXPECT_EQ(ReadFile("install.log"), whole);
  EXPECT_EQ(ReadFile("game/dialog.tlk"), "original talk table");
  ASSERT_EQ(Run("Stop"), "");
  ASSERT_EQ(Run("U"), "");
  EXPECT_EQ(State("game"), before);
  EXPECT_FALSE(fs::exists("install.log"));
}

// A journal someone else could have changed (crafted, with check values that
// anyone can compute) is refused, naming who could change it, until the
// runner says to trust it.
TEST_F(JournalSafetyTest, AJournalOthersCouldChangeIsRefusedNamingWhoUnlessTrusted) {
  const bool root = ::geteuid() == 0;
  const passwd* nobody = ::getpwnam("nobody");
  const group* nogroup = ::getgrgid(nobody ? nobody->pw_gid : 65534);
  const std::string journal = (dir / "j" / "install.log").string();
  const std::string backups = journal + ".backup";
  const struct {
    const char* what;
    std::function<bool()> open;  // false when this system cannot show it
    std::string error;
  } cases[] = {
      {"journal writable by all", [&] { return ::chmod(journal.c_str(), 0666) == 0; },
       "could have been changed by everyone (" + journal + " is writable by all)"},
      {"its folder writable by all", [&] { return ::chmod((dir / "j").c_str(), 0777) == 0; },
       "could have been changed by everyone (" + (dir / "j").string() + " is writable by all)"},
      {"backups writable by a group",
       [&] { return root && nogroup && ::chown(backups.c_str(), 0, nogroup->gr_gid) == 0 && ::chmod(backups.c_str(), 0775) == 0; },
       std::string("has backups that could have been changed by group ") + (nogroup ? nogroup->gr_name : "") + " (" +
           backups + " is writable by its group)"},
      {"journal owned by another user",
       [&] { return root && nobody && ::chown(journal.c_str(), nobody->pw_uid, nobody->pw_gid) == 0; },
       std::string("could have been changed by user nobody (the owner of ") + journal + ")"},
  };
  Load(Install("j\\install.log") + "[U]\nUNDO j\\install.log\n[Trusted]\nUNDO j\\install.log TRUST\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("game");
    fs::create_directories("game/data");
    WriteFile("game/dialog.tlk", "original talk table");
    WriteFile("game/data/keep.txt", "keep");
    const auto before = State("game");
    fs::create_directory("j");
    ASSERT_EQ(Run("Install"), "");
    const auto installed = State("game");
    if (!c.open()) {
      std::printf("(skipped: %s needs root)\n", c.what);
      ASSERT_EQ(Run("Trusted"), "");
      continue;
    }
    std::string error = Run("U");
    EXPECT_NE(error.find("Journal " + journal + " " + c.error + "; nothing was undone"), std::string::npos) << error;
    EXPECT_EQ(State("game"), installed);
    ASSERT_EQ(Run("Trusted"), "");
    EXPECT_EQ(State("game"), before);
    EXPECT_FALSE(fs::exists(journal));
    ::chmod((dir / "j").c_str(), 0755);
    fs::remove_all("j");
  }
}

// Backups on another file system are copies; undo and rollback copy them
// back, with their dates.
TEST_F(JournalSafetyTest, AJournalOnAnotherFileSystemUndoesAndRollsBackCompletely) {
  char other[] = "/dev/shm/setup-test-XXXXXX";
  if (!fs::is_directory("/dev/shm") || !::mkdtemp(other)) GTEST_SKIP() << "no /dev/shm";
  struct stat here, there;
  if (::stat(".", &here) != 0 || ::stat(other, &there) != 0 || here.st_dev == there.st_dev) {
    fs::remove_all(other);
    GTEST_SKIP() << "/dev/shm is on the test folder's file system";
  }
  const std::string journal = std::string(other) + "/install.log";
  const auto before = State("game");
  Load(Install(journal) + "[U]\nUNDO " + journal + "\n[Roll]\nSET _ROLLBACK yes\nSET _JOURNAL " + journal +
       "\nCP addon.txt game\\dialog.tlk\nRM game\\data\\keep.txt\nERROR Boom\n");
  ASSERT_EQ(Run("Install"), "");
  // The backups are copies, not links to the game's files.
  int copies = 0;
  for (const auto& e : fs::directory_iterator(journal + ".backup")) copies += fs::hard_link_count(e.path()) == 1;
  EXPECT_EQ(copies, 2);
  ASSERT_EQ(Run("U"), "");
  EXPECT_TRUE(desktop.messages.empty()) << desktop.messages[0];
  EXPECT_EQ(State("game"), before);
  EXPECT_FALSE(fs::exists(journal));

  EXPECT_EQ(Run("Roll"), "Chyba na radku 17 - Boom\r\nThe changes made by this section were undone.");
  EXPECT_EQ(State("game"), before);
  fs::remove_all(other);
}
