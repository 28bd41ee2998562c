/*
 * Reads a table file in place instead of loading all of it. The constructor opens the file and
 * decodes the header, and two TBlockReader windows over the same file serve record reads and text
 * reads. Problems runs tlk::CheckTableFits over records fetched through the record window and
 * stores the texts size it returns; Check raises the first problem. Record and Text read again on
 * every call and check what they read, and every error carries the file name through Fail.
 */
#include "tlktool/TableReader.h"

#include "base/ScriptError.h"
#include "os/FileSystem.h"
#include "tlk/TlkSource.h"

namespace tlktool {

namespace {

// Records are read a few thousand at a time, texts a megabyte at a time: the
// reads stay few and the buffers small and reused.
constexpr size_t kRecordWindow = 64 * 1024;
constexpr size_t kTextWindow = 1024 * 1024;

}  // namespace

TTableReader::TTableReader(const std::string& ansiName) : name_(ansiName), file_(fsys::TInputFile::Open(ansiName)) {
  if (!file_) Fail("Cannot open file " + name_);
  size_ = file_->Size();
  unsigned char bytes[tlk::kHeaderSize];
  // A negative size or a short header read both count as a read error.
  if (size_ < 0 || file_->ReadAt(0, bytes, sizeof bytes) != static_cast<int64_t>(sizeof bytes))
    Fail("Stream read error");
  header_ = tlk::DecodeHeader(bytes);
  records_ = std::make_unique<TBlockReader>(*file_, size_, kRecordWindow);
  texts_ = std::make_unique<TBlockReader>(*file_, size_, kTextWindow);
}

TTableReader::~TTableReader() = default;

std::vector<std::string> TTableReader::Problems() {
  std::vector<std::string> problems;
  try {
    textsSize_ = tlk::CheckTableFits(
        header_, size_,
        [this](int32_t n) {
          // Each record the checker asks for is fetched through the record window at its position
          // after the header.
          return reinterpret_cast<const unsigned char*>(records_->View(tlk::TableSize(n), tlk::kRecordSize));
        },
        [&](const std::string& problem) { problems.push_back("Vadna tabulka textu: " + problem); });
  } catch (const ScriptError& e) {  // the file shrank meanwhile
    problems.push_back(e.Message());
  }
  return problems;
}

void TTableReader::Check() {
  std::vector<std::string> problems = Problems();
  if (!problems.empty()) Fail(problems.front());
}

tlk::TRecord TTableReader::Record(int32_t n) {
  try {
    return tlk::DecodeRecord(reinterpret_cast<const unsigned char*>(records_->View(tlk::TableSize(n), tlk::kRecordSize)));
  } catch (const ScriptError& e) {
    Fail(e.Message());
  }
}

std::string_view TTableReader::Text(int32_t n) {
  const tlk::TRecord record = Record(n);
  if (record.StringSize <= 0) return {};
  // Read again after the check: a record changed meanwhile may point anywhere.
  const int64_t at = int64_t{header_.StringEntriesOffset} + record.OffsetToString;
  // These are the same bounds TableProblems applies, computed in int64 so offset plus size cannot
  // overflow.
  if (header_.StringEntriesOffset < 0 || record.OffsetToString < 0 || at + record.StringSize > size_)
    Fail("Stream read error");
  const size_t size = static_cast<size_t>(record.StringSize);
  try {
    // When the window gives no pointer, the text is read straight from the file into longText_.
    // That view stays valid only until the next call that refills longText_.
    if (const char* bytes = texts_->View(at, size)) return std::string_view(bytes, size);
  } catch (const ScriptError& e) {
    Fail(e.Message());
  }
  longText_.resize(size);
  if (file_->ReadAt(at, longText_.data(), size) != static_cast<int64_t>(size)) Fail("Stream read error");
  return longText_;
}

// Every message gets the "File: <name>\r" prefix, which TerminalMessage turns into "<name>:
// <text>".
void TTableReader::Fail(const std::string& message) const { throw ScriptError("File: " + name_ + "\r" + message); }

}  // namespace tlktool
