// Install journals of any content: reading one either refuses it with a
// ScriptError or gives records that, written out again, read back as the
// same records (names, values and numbers exactly).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/ScriptError.h"
#include "journal/JournalRecord.h"

namespace {

bool SameRecords(const std::vector<TJournalRecord>& a, const std::vector<TJournalRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].number != b[i].number || a[i].verb != b[i].verb || a[i].fields != b[i].fields) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<TJournalRecord> records;
  std::string check;
  try {
    records = journal::ParseJournal(text, check);
  } catch (const ScriptError&) {
    return 0;
  }
  std::string again, previous = journal::kFirstCheck;
  for (const TJournalRecord& record : records) again += journal::FormatLine(record, previous, previous);
  std::string checkAgain;
  std::vector<TJournalRecord> reread = journal::ParseJournal(again, checkAgain);
  if (!SameRecords(records, reread)) std::abort();
  return 0;
}
