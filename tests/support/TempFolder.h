#pragma once
// A fresh folder for one test, made the current folder while it lives; at
// the end the previous current folder comes back and the folder goes with
// everything in it. Every test that touches files works in one.

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

class TTempFolder {
 public:
  // A folder under base (a second file system, say); by default under the
  // system's temporary folder (/tmp on Linux, %TEMP% on Windows).
  explicit TTempFolder(const std::string& base = "") {
    std::filesystem::path root = base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
    // A new name each time: the folder is made only where none was (as mkdtemp does).
    std::random_device seed;
    std::mt19937 random(seed());
    const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; path_.empty(); ++attempt) {
      if (attempt == 100) throw std::runtime_error("cannot create a folder in " + root.string());
      std::string name = "setup-test-";
      for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
      std::error_code error;
      if (std::filesystem::create_directory(root / name, error)) path_ = root / name;
    }
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TTempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // A read-only file (Windows) or a closed folder (POSIX) would stop the removal.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_symlink(ignored)) continue;
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};
