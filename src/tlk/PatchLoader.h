#pragma once
// The patch store: replacement texts for talk-table entries, each tagged with
// the number of the entry it replaces, sorted by number after every load.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
  // number is stored more than once, the one loaded last wins. Stored texts
  // hold no CR: their lines are joined with LF.
  std::string FindText(int32_t Number) const;
  // The same without a copy: nullptr when the number is not stored. Texts
  // stay valid as long as the store.
  const std::string_view* Find(int32_t Number) const;
  // The same answer for callers that ask for numbers mostly in increasing
  // order, as a write does: the search goes on from Cursor (start it at 0),
  // so a whole table costs one walk over the store.
  const std::string_view* FindNext(int32_t Number, size_t& Cursor) const {
    // Most numbers of a write fall between the entry before the cursor and
    // the one at it: not stored.
    if (Cursor <= Entries.size() && (Cursor == Entries.size() || Entries[Cursor].Number > Number) &&
        (Cursor == 0 || Entries[Cursor - 1].Number < Number))
      return nullptr;
    return FindNextFar(Number, Cursor);
  }

  // The smallest stored number at or above Number, INT64_MAX when there is
  // none; the cursor (as for FindNext) moves to its first entry.
  int64_t NextStoredNumber(int32_t Number, size_t& Cursor) const;

  size_t Count() const { return Entries.size(); }
  int32_t NumberAt(size_t i) const { return Entries[i].Number; }
  const std::string_view& TextAt(size_t i) const { return Entries[i].Text; }

 private:
  struct TEntry {
    int32_t Number;
    std::string_view Text;  // inside one of Files
  };

  const std::string_view* FindNextFar(int32_t Number, size_t& Cursor) const;
  // Cuts the entries out of a loaded file, which becomes their storage.
  void AddFile(std::unique_ptr<std::string> File);
  void AppendEntries(std::string& Data);
  void SortByNumber();

  // Sorted by number; equal numbers keep the order in which they were loaded.
  std::vector<TEntry> Entries;
  // Every loaded file, its texts rewritten in place with LF line breaks. A
  // file's memory never moves, so the entries can point into it.
  std::vector<std::unique_ptr<std::string>> Files;
};

// The program-wide patch store: the one a TPatchesInUse has put in use (the
// run's, app/ProgramStores.h), else one that lives until the process ends.
TPatchLoader& GlobalPatchLoader();

// Puts a store in use as GlobalPatchLoader while it lives; the one in use
// before comes back after it.
class TPatchesInUse {
 public:
  explicit TPatchesInUse(TPatchLoader& store);
  ~TPatchesInUse();
  TPatchesInUse(const TPatchesInUse&) = delete;
  TPatchesInUse& operator=(const TPatchesInUse&) = delete;

 private:
  TPatchLoader* previous_;
};
