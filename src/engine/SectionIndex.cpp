/*
 * On the first look-up, builds a map from each upper-cased line starting with "[" to its first
 * index, then finds a name as "[NAME]".
 */
#include "engine/SectionIndex.h"

#include "base/Text.h"

int TSectionIndex::HeaderLine(const std::string& name) {
  if (!built_) {
    for (size_t i = 0; i < lines_.size(); ++i)
      if (!lines_[i].empty() && lines_[i][0] == '[') headers_.emplace(text::UpperCp1250(lines_[i]), static_cast<int>(i));
    built_ = true;
  }
  auto found = headers_.find(text::UpperCp1250("[" + name + "]"));
  return found == headers_.end() ? -1 : found->second;
}
