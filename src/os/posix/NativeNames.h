#pragma once
// Small helpers on native (UTF-8, "/"-separated) names, shared by the POSIX
// files of the platform layer.

#include <string>

namespace fsys::detail {

// dir + "/" + name; an empty dir is the current folder.
inline std::string JoinNative(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The folder part, with its "/" ("" for a bare name), and the last component.
inline void SplitNative(const std::string& path, std::string& dir, std::string& name) {
  size_t slash = path.find_last_of('/');
  dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder to hand to a system call for a folder part ("" = ".").
inline std::string DirOrDot(const std::string& dir) { return dir.empty() ? std::string(".") : dir; }

}  // namespace fsys::detail
