// CP stopped part way by a full disk, which a file size limit stands in for
// (POSIX only: no such limit exists on Windows).

#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <set>
#include <sstream>

#include "support/ScriptFixture.h"

namespace {

using InterruptedCopyTest = ScriptFixture;

TEST_F(InterruptedCopyTest, AnInterruptedCpKeepsTheFileItWasToReplace) {
  WriteFile("big", std::string(1 << 20, 'b'));
  WriteFile("target", "precious");
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &old), 0);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limit = saved;
  limit.rlim_cur = 100 * 1024;  // the disk "fills" part way
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  Load("[S]\nCP big target");
  std::string error = Run("S");
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_EQ(error, "Chyba na radku 2 - Stream write error");
  std::ifstream in(dir / "target", std::ios::binary);
  std::stringstream target;
  target << in.rdbuf();
  EXPECT_EQ(target.str(), "precious");
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"big", "target"}));
}

}  // namespace
