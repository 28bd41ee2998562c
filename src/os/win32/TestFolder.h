#pragma once
// Tests of the Win32 layer: a fresh folder under the system's temporary
// folder, made current for the test and removed with everything in it after.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

class Win32FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
      dir = base / (L"setup-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt));
      if (::CreateDirectoryW(dir.c_str(), nullptr)) break;
      ASSERT_LT(attempt, 100) << "no temporary folder";
    }
    oldDir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(oldDir);
    std::error_code ignored;
    // Read-only files would stop the removal.
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored))
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(dir, ignored);
  }

  // Files are named in UTF-16 here, so a test sees what the system sees.
  void WriteFile(const std::wstring& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  std::string ReadFile(const std::wstring& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::wstring& name) { return std::filesystem::exists(dir / name); }
  // Every entry of the folder (wide names), sorted.
  std::vector<std::wstring> Entries() {
    std::vector<std::wstring> names;
    for (auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir, oldDir;
};
