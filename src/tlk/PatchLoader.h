#pragma once
// The patch store: replacement texts for talk-table entries, each tagged with
// the number of the entry it replaces, sorted by number after every load.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


class TPatchLoader {
 public:
  // Adds the entries of a patch text file, then sorts the whole store.
  // Raises "Cannot open file %s" when the file cannot be read and the number
  // error when a header line's number does not convert; entries of the file
  // taken before a bad header line stay in the store.
  void LoadPatch(const std::string& FileName);
  // The same for the content of a patch file.
  void LoadPatchData(std::string_view Data);

  // The text of a stored entry with this number, or the empty text. When a
  // number is stored more than once, the one loaded last wins.
  std::string FindText(int32_t Number) const;
  // The same without a copy: nullptr when the number is not stored.
  const std::string* Find(int32_t Number) const;
  // The same answer for callers that ask for numbers mostly in increasing
  // order, as a write does: the search goes on from Cursor (start it at 0),
  // so a whole table costs one walk over the store.
  const std::string* FindNext(int32_t Number, size_t& Cursor) const;

  size_t Count() const { return Entries.size(); }
  int32_t NumberAt(size_t i) const { return Entries[i].first; }
  const std::string& TextAt(size_t i) const { return Entries[i].second; }

 private:
  void AppendEntries(std::string_view Data);
  // Stores the text of Data from Start to End (none when Start is kNoText).
  void AppendEntry(int32_t Number, std::string_view Data, size_t Start, size_t End);
  static constexpr size_t kNoText = std::string_view::npos;
  void SortByNumber();

  // Sorted by number; equal numbers keep the order in which they were loaded.
  std::vector<std::pair<int32_t, std::string>> Entries;
};

// The program-wide patch store. It lives until the process ends.
TPatchLoader& GlobalPatchLoader();
