// Windows' wildcard rules, the same on every platform: the POSIX layer's
// searches use them, and so do the Win32 layer and the file dialog's filter.

#include <string_view>

#include "base/Text.h"
#include "os/FileSystem.h"

namespace fsys {

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") pattern = "*";
  // Iterative glob with backtracking on the last "*".
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || text::UpperCp1250Char(pattern[p]) == text::UpperCp1250Char(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace fsys
