// The open action through the Windows shell (under Wine in CI). The started
// program is record_args.exe, built beside the tests: it writes its folder
// and arguments to args.txt in its current folder.

#include "os/Shell.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "support/TempFolderTest.h"
#include "os/win32/WideText.h"

namespace {

using ShellWin32Test = TempFolderTest;

// record_args.exe beside the running test program.
std::filesystem::path RecorderProgram() {
  wchar_t self[MAX_PATH];
  DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(std::wstring(self, n)).parent_path() / L"record_args.exe";
}

TEST_F(ShellWin32Test, AProgramStartsInTheCurrentFolderWithItsParameters) {
  std::filesystem::path recorder = RecorderProgram();
  ASSERT_TRUE(std::filesystem::exists(recorder)) << "record_args.exe is built with the tests";
  ASSERT_TRUE(::CreateDirectoryW(L"Moje n\u00E1stroje", nullptr));
  std::filesystem::copy_file(recorder, dir / L"Moje n\u00E1stroje" / L"record args.exe");

  int result = shell::ShellOpen("Moje n\xE1stroje\\record args.exe", "-silent \"C:\\Program Files\\Hra\" \"Jan Nov\xE1k\" a\\\\b");
  EXPECT_GT(result, shell::kLastError);
  for (int i = 0; i < 2000 && !Exists(L"args.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadFile(L"args.txt"), win32::Utf8FromWide(dir.wstring()) +
                                       "\n[-silent]\n[C:\\Program Files\\Hra]\n[Jan Nov\xC3\xA1k]\n[a\\\\b]\n");
}

TEST_F(ShellWin32Test, FailuresAreTheShellsCodes) {
  WriteFile(L"broken.exe", "MZ");
  struct Case {
    const char* file;
    int code;
  } cases[] = {
      {"nic.exe", shell::kFileNotFound},
      {"Neni tu\\setup.exe", shell::kPathNotFound},
      {"broken.exe", shell::kBadFormat},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::ShellOpen(c.file, ""), c.code) << c.file;
}

}  // namespace
