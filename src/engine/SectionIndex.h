#pragma once
// Where each section of a script starts. A section is found by its header
// line "[Name]", the first such line without regard to letter case (by the
// code page's rules); the index is built on the first look-up, so running
// sections costs the same however many lines the script has.

#include <string>
#include <unordered_map>

#include "base/StringList.h"

class TSectionIndex {
 public:
  // The lines are borrowed and must not change while the index is used.
  explicit TSectionIndex(const TStringList& lines) : lines_(lines) {}

  // The index of the header line "[name]", or -1 when there is none.
  int HeaderLine(const std::string& name);

 private:
  const TStringList& lines_;
  bool built_ = false;
  std::unordered_map<std::string, int> headers_;  // upper-case header line -> its first index
};
