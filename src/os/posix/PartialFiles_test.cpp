// Partial files of a replace that never finished: a killed installer's is
// removed by the next replace of the same target, a live installer's stays.

#include "os/posix/PartialFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "os/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// What the test program does where a replace has named its partial file.
void (*afterPartialNamed)() = nullptr;

}  // namespace

// The test program's own definition, in place of the programs' empty one.
void fsys::detail::AfterPartialNamed() {
  if (afterPartialNamed) afterPartialNamed();
}

namespace {

class PartialFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/setup-partial-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    target = (dir / "table.tlk").string();
    Write(target, "old");
  }
  void TearDown() override { fs::remove_all(dir); }

  static void Write(const fs::path& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string Read(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
  bool Replace(const std::string& content) {
    auto file = fsys::TReplacingFile::Create(target);
    return file && file->Write(content.data(), content.size()) && file->Commit();
  }

  fs::path dir;
  std::string target;
};

}  // namespace

TEST_F(PartialFilesTest, AReplaceKilledBeforeItsRenameLeavesAFileTheNextReplaceRemoves) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ends the process at the moment a kill would leave the partial file.
    afterPartialNamed = [] { _exit(42); };
    Replace("new");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 42) << "the replace never reached its rename";
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(), (std::set<std::string>{"table.tlk", ".table.tlk.partial"}));
  EXPECT_EQ(Read(dir / ".table.tlk.partial"), "new");

  ASSERT_TRUE(Replace("newer"));
  EXPECT_EQ(Read(target), "newer");
  EXPECT_EQ(Entries(), (std::set<std::string>{"table.tlk"}));
}

TEST_F(PartialFilesTest, APartialFileALiveInstallerHoldsStaysAndAnyOtherGoes) {
  // Another installer, alive, replacing the same target: its file is held.
  const fs::path live = dir / ".table.tlk.partial";
  Write(live, "live");
  int held = ::open(live.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Left by killed installers, with gaps between them; and a file of another target.
  Write(dir / ".table.tlk.partial-2", "left");
  Write(dir / ".table.tlk.partial-15", "left");
  Write(dir / ".other.tlk.partial", "other");

  ASSERT_TRUE(Replace("mine"));
  EXPECT_EQ(Read(target), "mine");
  EXPECT_EQ(Entries(), (std::set<std::string>{"table.tlk", ".table.tlk.partial", ".other.tlk.partial"}));
  EXPECT_EQ(Read(live), "live");
  ::close(held);

  // Once the other installer is gone, its file is one left behind too.
  ASSERT_TRUE(Replace("again"));
  EXPECT_EQ(Entries(), (std::set<std::string>{"table.tlk", ".other.tlk.partial"}));
}
