#pragma once
// The open-file dialog's filter, written as scripts give it:
// "Description|*.ext;*.ext2|Other|*.*" - descriptions and pattern lists
// alternate, patterns in one list are separated by ";". Patterns match
// Windows-style: "*" and "?", letter case ignored, "*.*" matches every name.

#include <string>
#include <vector>

struct TFileFilterEntry {
  std::string Description;
  std::vector<std::string> Patterns;
};

// A description without a pattern list after it is dropped, as are empty
// patterns; an entry left with no pattern shows every file, and so does an
// empty or malformed filter (no entries at all).
std::vector<TFileFilterEntry> ParseFileFilter(const std::string& filter);

bool FileFilterMatches(const TFileFilterEntry& entry, const std::string& cp1250Name);
