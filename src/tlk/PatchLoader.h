#pragma once
// The patch store: replacement texts for talk-table entries, each tagged with
// the number of the entry it replaces, sorted by number after every load.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TPatchLoader {
 public:
  // Adds the entries of a patch text file, then sorts the whole store.
  void LoadPatch(const std::string& FileName);
  // The text of a stored entry with this number, or the empty text.
  std::string FindText(int32_t Number) const;

  size_t Count() const { return Entries.size(); }

 private:
  std::vector<std::pair<int32_t, std::string>> Entries;
};

// The program-wide patch store. It lives until the process ends.
TPatchLoader& GlobalPatchLoader();
