#pragma once
// The open-file dialog's filter, written as scripts give it:
// "Description|*.ext;*.ext2|Other|*.*" - descriptions and pattern lists
// alternate, patterns in one list are separated by ";". Patterns match
// Windows-style: "*" and "?", letter case ignored, "*.*" matches every name.
// The one reading of a filter: every front end's dialog shows these entries.

#include <string>
#include <vector>

struct TFileFilterEntry {
  std::string Description;
  std::vector<std::string> Patterns;
};

// Blanks around a pattern are dropped, and so are empty patterns. An entry
// is a description and the pattern list after it: a description without a
// list, or whose list holds no pattern, is dropped. No entries at all (an
// empty or malformed filter) means every file shows.
std::vector<TFileFilterEntry> ParseFileFilter(const std::string& filter);

// An entry without patterns (a dialog's own "every file") matches every name.
bool FileFilterMatches(const TFileFilterEntry& entry, const std::string& cp1250Name);
