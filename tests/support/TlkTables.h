#pragma once
// Helpers for the talk-table tests: source tables built byte by byte, and a reader that takes a written table apart. They
// encode the layout on their own so that the tests check the writer against
// the format rather than against itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace tlktest {

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}

inline uint32_t GetLe32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s.at(at + static_cast<size_t>(i)));
  return v;
}

struct TSourceEntry {
  uint32_t flags = 1;
  std::string resRef;  // up to 16 bytes; shorter ones are zero-padded
  int32_t volume = 0;
  int32_t pitch = 0;
  std::string text;
  int32_t soundLength = 0;
};

// A well-formed source table: texts back to back right after the entry table.
inline std::string BuildTable(const std::vector<TSourceEntry>& entries, uint32_t language = 0,
                              const std::string& signature = "TLK ", const std::string& version = "V3.0") {
  std::string head = signature + version + Le32(language) + Le32(static_cast<uint32_t>(entries.size())) +
                     Le32(static_cast<uint32_t>(20 + 40 * entries.size()));
  std::string records, texts;
  for (const TSourceEntry& e : entries) {
    std::string resRef = e.resRef;
    resRef.resize(16, '\0');
    records += Le32(e.flags) + resRef + Le32(static_cast<uint32_t>(e.volume)) + Le32(static_cast<uint32_t>(e.pitch)) +
               Le32(static_cast<uint32_t>(texts.size())) + Le32(static_cast<uint32_t>(e.text.size())) +
               Le32(static_cast<uint32_t>(e.soundLength));
    texts += e.text;
  }
  return head + records + texts;
}

// A written table taken apart, with every offset checked against the layout.
struct TWrittenTable {
  std::string signature, version;
  uint32_t language = 0, count = 0, textsAt = 0;
  struct Entry {
    uint32_t flags = 0;
    std::string resRefField;  // all 16 bytes
    int32_t volume = 0, pitch = 0;
    uint32_t offset = 0, size = 0;
    int32_t soundLength = 0;
    std::string text;
  };
  std::vector<Entry> entries;
};

// Reads entryCount records (the header's count unless given) and checks that
// the texts lie back to back from the end of the table and fill the file.
inline TWrittenTable ParseWritten(const std::string& bytes, int entryCount = -1) {
  TWrittenTable t;
  EXPECT_GE(bytes.size(), 20u);
  if (bytes.size() < 20) return t;
  t.signature = bytes.substr(0, 4);
  t.version = bytes.substr(4, 4);
  t.language = GetLe32(bytes, 8);
  t.count = GetLe32(bytes, 12);
  t.textsAt = GetLe32(bytes, 16);
  size_t n = entryCount < 0 ? t.count : static_cast<size_t>(entryCount);
  EXPECT_EQ(t.textsAt, 20 + 40 * n);
  uint32_t expectedOffset = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t at = 20 + 40 * i;
    TWrittenTable::Entry e;
    e.flags = GetLe32(bytes, at);
    e.resRefField = bytes.substr(at + 4, 16);
    e.volume = static_cast<int32_t>(GetLe32(bytes, at + 20));
    e.pitch = static_cast<int32_t>(GetLe32(bytes, at + 24));
    e.offset = GetLe32(bytes, at + 28);
    e.size = GetLe32(bytes, at + 32);
    e.soundLength = static_cast<int32_t>(GetLe32(bytes, at + 36));
    EXPECT_EQ(e.offset, expectedOffset) << "entry " << i;
    expectedOffset += e.size;
    e.text = bytes.substr(t.textsAt + e.offset, e.size);
    t.entries.push_back(e);
  }
  EXPECT_EQ(bytes.size(), t.textsAt + expectedOffset) << "texts do not fill the file";
  return t;
}

inline std::string ResRefField(const std::string& name) {
  std::string field = name;
  field.resize(16, '\0');
  return field;
}

}  // namespace tlktest
