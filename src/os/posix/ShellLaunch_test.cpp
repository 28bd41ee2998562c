// The shell's open action on POSIX, through EXEC: programs started with
// their parameters and without waiting, documents opened through xdg-open,
// and the refusal messages.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/EnvironmentVariable.h"
#include "support/ScriptFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

class ShellLaunchTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    services = &real;
    std::filesystem::create_directories(dir / "bin");
    path.Set((dir / "bin").string() + ":" + path.Old().value_or("/usr/bin:/bin"));
  }
  void TearDown() override {
    for (pid_t pid : started) ::kill(pid, SIGKILL);
    ScriptFixture::TearDown();
  }

  std::string Line(const std::string& line) {
    Load("[S]\n" + line);
    return Run("S");
  }
  void WriteScript(const std::filesystem::path& name, const std::string& body, mode_t mode = 0755) {
    std::filesystem::create_directories((dir / name).parent_path());
    WriteFile(name.string(), body);
    ::chmod((dir / name).c_str(), mode);
  }
  // Waits until count programs started with kRecordRun have recorded their
  // run; returns the records (folder and arguments), sorted. The programs
  // are ended with the test.
  std::vector<std::string> WaitForRuns(size_t count) {
    auto deadline = Clock::now() + std::chrono::seconds(20);
    std::vector<std::filesystem::path> found;
    while ((found = RunFiles()).size() < count && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> runs;
    for (const auto& file : found) {
      std::string record = ReadText(file);
      size_t lineEnd = record.find('\n');
      started.push_back(static_cast<pid_t>(std::stoi(record.substr(0, lineEnd))));
      runs.push_back(record.substr(lineEnd + 1));
      std::filesystem::remove(file);
    }
    std::sort(runs.begin(), runs.end());
    return runs;
  }
  std::vector<std::filesystem::path> RunFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().rfind("run-", 0) == 0) files.push_back(e.path());
    return files;
  }
  std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TEnvironmentVariable path{"PATH"};
  TRealSystemServices real;
  std::vector<pid_t> started;
};

// A program that records its pid, folder and arguments in run-<pid>.txt,
// then stays running.
const char kRecordRun[] =
    "#!/bin/sh\n"
    "exec >/dev/null 2>&1\n"
    "{ echo $$; pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > run.tmp.$$ && mv run.tmp.$$ run-$$.txt\n"
    "exec sleep 30\n";

// A stand-in for xdg-open: records what it was given, then ends with the status.
std::string FakeOpener(int status) {
  return "#!/bin/sh\nexec >/dev/null 2>&1\nprintf '%s|%s' \"$#\" \"$1\" > opened.tmp && mv opened.tmp opened.txt\nexit " +
         std::to_string(status) + "\n";
}

}  // namespace

TEST_F(ShellLaunchTest, AProgramGetsItsQuotedParametersAndIsNotWaitedFor) {
  WriteScript("My Tools/record run.sh", kRecordRun);
  GlobalParams().SetParam("NAME", "Jan Nov\xE1k");
  Load(
      "[S]\n"
      "SET _CMD_PARAMS one \"C:\\Program Files\\Game\" \"${Name}\" \"a \\\"quoted\\\" word\" back\\\\slash \"\" end\n"
      "EXEC My Tools\\record run.sh\n"
      "SET _CMD_PARAMS two -silent\n"
      "EXEC my tools/RECORD RUN.SH   \n"
      "EXEC My Tools/record run.sh");
  auto before = Clock::now();
  ASSERT_EQ(Run("S"), "");
  EXPECT_LT(Clock::now() - before, std::chrono::seconds(3));  // the programs stay 30 s

  const std::string here = dir.string() + "\n";
  std::vector<std::string> expected = {
      here + "[one]\n[C:\\Program Files\\Game]\n[Jan Nov\xC3\xA1k]\n[a \"quoted\" word]\n[back\\\\slash]\n[]\n[end]\n",
      // Two EXEC lines after one SET pass the same parameters; blanks after the name are no bar.
      here + "[two]\n[-silent]\n",
      here + "[two]\n[-silent]\n",
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(WaitForRuns(3), expected);
  EXPECT_EQ(GlobalParams().GetParam("_CMD_PARAMS", ""), "two -silent");
  // Every start went through a process that has ended and been collected:
  // nothing is left for the installer to collect.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellLaunchTest, AMissingFileOrFolderIsReportedWithTheNameAsWritten) {
  const struct {
    const char* file;
    const char* error;
  } cases[] = {
      {"nothing-here.exe", "Soubor nenalezen (nothing-here.exe)"},
      {"nothing here.txt  ", "Soubor nenalezen (nothing here.txt  )"},
      {"No Folder\\setup.exe", "Cesta nenalezena (No Folder\\setup.exe)"},
      {"", "Soubor nenalezen ()"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Line(std::string("EXEC ") + c.file), std::string("Chyba na radku 2 - ") + c.error) << c.file;
}

TEST_F(ShellLaunchTest, AFileThatCannotStartGivesTheShellsMessage) {
  path.Set((dir / "bin").string());  // no Wine, no xdg-open
  WriteScript("not-executable.sh", "#!/bin/sh\n", 0644);
  WriteScript("no-interpreter.sh", "#!/nonexistent/interpreter\n");
  WriteScript("broken.bin", std::string("\x7F" "ELF") + std::string(60, '\x01'));
  WriteScript("busy.sh", "#!/bin/sh\n");
  WriteScript("Setup.EXE", "MZ");
  std::ofstream stillWriting(dir / "busy.sh", std::ios::app);  // a program open for writing cannot run
  const struct {
    const char* file;
    const char* error;
  } cases[] = {
      {"not-executable.sh", "P\xF8\xEDstup zak\xE1z\xE1n (not-executable.sh)"},
      {"no-interpreter.sh", "nebyla nalezena dynamick\xE1 knihovna (no-interpreter.sh)"},
      {"broken.bin", "\x8Apatn\xFD form\xE1t (broken.bin)"},
      {"busy.sh", "Poru\x9A" "en\xED sd\xEDlen\xED (busy.sh)"},
      {"setup.exe", "\x8Apatn\xFD form\xE1t (setup.exe)"},
      {"readme.txt", "Se souborem nebyl asociov\xE1n \x9E\xE1" "dn\xFD program (readme.txt)"},
  };
  WriteFile("readme.txt", "hello");
  for (const auto& c : cases)
    EXPECT_EQ(Line(std::string("EXEC ") + c.file), std::string("Chyba na radku 2 - ") + c.error) << c.file;
}

TEST_F(ShellLaunchTest, WindowsProgramsRunWithWineAndBareNamesAreFoundOnThePath) {
  WriteScript("bin/wine", kRecordRun);
  WriteScript("bin/mytool", kRecordRun);
  WriteScript("Game/Setup.exe", "MZ");
  Load("[S]\nSET _CMD_PARAMS /S \"D:\\Hry\"\nEXEC game\\setup.exe\n[T]\nEXEC mytool");
  EXPECT_EQ(Run("S"), "");
  // Wine gets the program by its full name, then the parameters.
  EXPECT_EQ(WaitForRuns(1),
            std::vector<std::string>{dir.string() + "\n[" + (dir / "Game" / "Setup.exe").string() + "]\n[/S]\n[D:\\Hry]\n"});
  EXPECT_EQ(Run("T"), "");
  EXPECT_EQ(WaitForRuns(1), std::vector<std::string>{dir.string() + "\n[/S]\n[D:\\Hry]\n"});
}

TEST_F(ShellLaunchTest, ADocumentOpensThroughXdgOpenWhoseVerdictCounts) {
  WriteFile("Read Me.txt", "hello");
  std::filesystem::create_directories(dir / "Docs");
  const struct {
    int status;
    const char* error;
  } verdicts[] = {
      {0, ""},
      {2, "Chyba na radku 3 - Soubor nenalezen (read me.TXT)"},
      {3, "Chyba na radku 3 - Se souborem nebyl asociov\xE1n \x9E\xE1" "dn\xFD program (read me.TXT)"},
      {4, "Chyba na radku 3 - Se souborem nebyl asociov\xE1n \x9E\xE1" "dn\xFD program (read me.TXT)"},
      {1, "Chyba na radku 3 - \x8Apatn\xE1 asociace (read me.TXT)"},
  };
  for (const auto& v : verdicts) {
    WriteScript("bin/xdg-open", FakeOpener(v.status));
    std::filesystem::remove(dir / "opened.txt");
    EXPECT_EQ(Line("SET _CMD_PARAMS -ignored\nEXEC read me.TXT"), v.error) << v.status;
    // One argument, the document by its full name; no parameters.
    EXPECT_EQ(ReadText(dir / "opened.txt"), "1|" + (dir / "Read Me.txt").string()) << v.status;
  }
  WriteScript("bin/xdg-open", FakeOpener(0));
  EXPECT_EQ(Line("EXEC docs"), "");
  EXPECT_EQ(ReadText(dir / "opened.txt"), "1|" + (dir / "Docs").string());
}

TEST_F(ShellLaunchTest, AnOpenerThatStaysWithTheDocumentCountsAsSuccess) {
  WriteScript("bin/xdg-open", kRecordRun);
  WriteFile("readme.txt", "hello");
  auto before = Clock::now();
  EXPECT_EQ(Line("EXEC readme.txt"), "");
  auto took = Clock::now() - before;
  EXPECT_GE(took, std::chrono::milliseconds(1500));  // it was given time to say no
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_EQ(WaitForRuns(1), std::vector<std::string>{dir.string() + "\n[" + (dir / "readme.txt").string() + "]\n"});
}
