/*
 * Holds a whole table file in memory, checked the same way the installer's reader checks it.
 * TableProblems walks the header and every record the file can hold, and collects each problem
 * instead of stopping at the first. FromBytes raises the first problem; otherwise it keeps the
 * bytes, so Record and Text can index bytes_ with no further checks. Load reads the file through
 * TTlkSource, copies all of it, checks that copy, and adds the file name to any error.
 */
#include "tlktool/TableImage.h"

#include <memory>

#include "engine/ScriptError.h"
#include "platform/FileSystem.h"
#include "tlk/TlkSource.h"

namespace tlktool {

namespace {

const std::string kBadTable = "Vadna tabulka textu: ";

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

std::vector<std::string> TableProblems(std::string_view file) {
  std::vector<std::string> problems;
  const int64_t size = static_cast<int64_t>(file.size());
  // A file shorter than the header cannot even be decoded, so only this one message is returned.
  if (size < tlk::kHeaderSize) return {"Stream read error"};
  const tlk::THeader header = tlk::DecodeHeader(Bytes(file));
  int32_t count = header.StringCount;
  // A negative count stops the check at once, because no record could be walked.
  if (count < 0) return {kBadTable + tlk::NegativeCountProblem(count)};
  if (tlk::TableSize(count) > size) {
    problems.push_back(kBadTable + tlk::TableBeyondFileProblem(count, size));
    // (size - header) / record size is rounded down, so a partial last record is never decoded.
    count = static_cast<int32_t>((size - tlk::kHeaderSize) / tlk::kRecordSize);  // the records it holds
  }
  for (int32_t n = 0; n < count; ++n) {
    const tlk::TRecord record = tlk::DecodeRecord(Bytes(file) + tlk::TableSize(n));
    if (record.StringSize == 0) continue;  // no text: its offset is never used
    // The sum is taken in int64 so it cannot overflow. The negative parts are checked separately,
    // because a negative base plus a positive offset can still land inside the file.
    const int64_t start = int64_t{header.StringEntriesOffset} + record.OffsetToString;
    if (record.StringSize < 0 || header.StringEntriesOffset < 0 || record.OffsetToString < 0 ||
        start + record.StringSize > size)
      problems.push_back(kBadTable + tlk::TextOutsideFileProblem(n, start, record.StringSize, size));
  }
  return problems;
}

TTableImage TTableImage::Load(const std::string& ansiName) {
  try {
    std::unique_ptr<fsys::TInputFile> file = fsys::TInputFile::Open(ansiName);
    if (!file) throw ScriptError("Cannot open file " + ansiName);
    // The installer's reader decides whether the table is sound; the copy
    // read after it is checked again, as the file may have changed meanwhile.
    TTlkSource source(std::move(file));
    // The whole file is copied. A short read raises "Stream read error" instead of keeping a
    // truncated copy.
    std::string bytes(static_cast<size_t>(source.File().Size()), '\0');
    if (source.File().ReadAt(0, bytes.data(), bytes.size()) != static_cast<int64_t>(bytes.size()))
      throw ScriptError("Stream read error");
    return FromBytes(std::move(bytes));
  } catch (const ScriptError& e) {
    // Every ScriptError raised inside, including the first problem from FromBytes, gets the "File:
    // <name>\r" prefix exactly once.
    throw ScriptError("File: " + ansiName + "\r" + e.Message());
  }
}

TTableImage TTableImage::FromBytes(std::string bytes) {
  std::vector<std::string> problems = TableProblems(bytes);
  if (!problems.empty()) throw ScriptError(problems.front());
  return TTableImage(std::move(bytes));
}

// bytes_ is declared before header_, so it already holds the moved bytes when the header is
// decoded from it.
TTableImage::TTableImage(std::string bytes) : bytes_(std::move(bytes)), header_(tlk::DecodeHeader(Bytes(bytes_))) {}

std::string_view TTableImage::Text(int32_t n) const {
  const tlk::TRecord record = Record(n);
  // A zero or negative size gives an empty view without using the offsets, just as TableProblems
  // skips such records.
  if (record.StringSize <= 0) return {};
  return std::string_view(bytes_).substr(
      static_cast<size_t>(int64_t{header_.StringEntriesOffset} + record.OffsetToString),
      static_cast<size_t>(record.StringSize));
}

int64_t TTableImage::TextsSize() const {
  int64_t total = 0;
  // Negative sizes count as 0.
  for (int32_t n = 0; n < Count(); ++n) total += std::max(Record(n).StringSize, 0);
  return total;
}

}  // namespace tlktool
