#pragma once
// A test in a fresh temporary folder (TTempFolder), with helpers that name
// files as paths: a wide name (L"...") reaches the system as the UTF-16 it
// is, so a test of the Windows layer sees what the system sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"

class TempFolderTest : public ::testing::Test {
 protected:
  void WriteFile(const std::filesystem::path& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  std::string ReadFile(const std::filesystem::path& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::filesystem::path& name) { return std::filesystem::exists(dir / name); }
  // Every entry of the folder (wide names), sorted.
  std::vector<std::wstring> Entries() {
    std::vector<std::wstring> names;
    for (auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
  }

  TTempFolder folder;
  const std::filesystem::path dir = folder.Path();
};
