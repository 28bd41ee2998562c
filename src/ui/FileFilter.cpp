/*
 * Splits a filter on '|' into alternating description and pattern fields. Each pattern list is
 * split on ';' and its patterns trimmed, and only entries with at least one pattern are kept.
 */
#include "ui/FileFilter.h"

#include "base/Text.h"
#include "os/FileSystem.h"

namespace {

std::vector<std::string> Split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = s.find(separator, start);
    // Empty fields are kept, so "Empty||Games" yields an empty list for the parser to drop.
    parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::vector<TFileFilterEntry> ParseFileFilter(const std::string& filter) {
  std::vector<TFileFilterEntry> entries;
  if (filter.empty()) return entries;
  std::vector<std::string> fields = Split(filter, '|');
  // Fields are read two at a time; a trailing lone description, as in "Hra|*.exe|Other", is never
  // read.
  for (size_t i = 0; i + 1 < fields.size(); i += 2) {
    TFileFilterEntry entry;
    entry.Description = fields[i];
    for (const std::string& pattern : Split(fields[i + 1], ';')) {
      std::string trimmed = text::Trim(pattern);
      if (!trimmed.empty()) entry.Patterns.push_back(trimmed);
    }
    if (!entry.Patterns.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

bool FileFilterMatches(const TFileFilterEntry& entry, const std::string& cp1250Name) {
  if (entry.Patterns.empty()) return true;
  for (const std::string& pattern : entry.Patterns)
    if (fsys::WildcardMatch(pattern, cp1250Name)) return true;
  return false;
}
