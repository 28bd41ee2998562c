/*
 * Attaches a source talk table. The constructor reads the file's size and 20-byte header, checks
 * every count, record and text against that size, and only then maps the whole file into memory.
 * Records are read either through a windowed block reader (RecordBytes) or in runs into a caller's
 * buffer (ReadRecords). Texts are read from the file or taken from the mapping, at the header's
 * text offset plus the record's offset.
 */
#include "tlk/TlkSource.h"

#include "base/ScriptError.h"
#include "base/Text.h"
#include "os/FileSystem.h"
#include "os/FileView.h"

namespace {

// Records are read a few thousand at a time.
constexpr size_t kRecordWindow = 64 * 1024;

[[noreturn]] void ReadError() { throw ScriptError("Stream read error"); }
// Throwing here stops tlk::CheckTableFits at its first problem, whose text is appended.
[[noreturn]] void BadTable(const std::string& what) { throw ScriptError("Vadna tabulka textu: " + what); }

}  // namespace

std::string tlk::NegativeCountProblem(int32_t count) { return text::Format("zaporny pocet zaznamu (%d)", count); }

// E.g. 3 entries need 20 + 3 * 40 = 140 bytes.
std::string tlk::TableBeyondFileProblem(int32_t count, int64_t fileSize) {
  return text::Format("%d zaznamu potrebuje %lld bajtu, soubor jich ma jen %lld", count,
                      static_cast<long long>(tlk::TableSize(count)), static_cast<long long>(fileSize));
}

std::string tlk::TextOutsideFileProblem(int32_t entry, int64_t start, int32_t size, int64_t fileSize) {
  return text::Format("text zaznamu %d (na %lld, delka %d) lezi mimo soubor o %lld bajtech", entry,
                      static_cast<long long>(start), size, static_cast<long long>(fileSize));
}

TTlkSource::TTlkSource(std::unique_ptr<fsys::TInputFile> file) : file_(std::move(file)) {
  size_ = file_->Size();
  if (size_ < 0) ReadError();
  unsigned char bytes[tlk::kHeaderSize];
  // A file shorter than the header fails here as a read error, before any table check.
  if (file_->ReadAt(0, bytes, sizeof bytes) != static_cast<int64_t>(sizeof bytes)) ReadError();
  header_ = tlk::DecodeHeader(bytes);
  // Must exist before CheckTable, which reads every record through RecordBytes.
  records_ = std::make_unique<TBlockReader>(*file_, size_, kRecordWindow);
  CheckTable();
  // Texts are written straight from the file's memory: no copy in between.
  view_ = fsys::TFileView::Open(*file_, size_);
  if (!view_) ReadError();
  bytes_ = view_->Bytes();
}

TTlkSource::~TTlkSource() = default;

void TTlkSource::CheckTable() {
  // textsSize_ is set only for a table that passed, since any problem throws. E.g. a count of 3 in
  // a 100-byte file fails.
  textsSize_ = tlk::CheckTableFits(
      header_, size_, [this](int32_t n) { return RecordBytes(n); }, [](const std::string& problem) { BadTable(problem); });
}

void TTlkSource::TextOutsideFile() { ReadError(); }

void TTlkSource::ReadRecords(int32_t first, int32_t count, unsigned char* out) const {
  const size_t size = static_cast<size_t>(count) * tlk::kRecordSize;
  if (file_->ReadAt(tlk::TableSize(first), out, size) != static_cast<int64_t>(size)) ReadError();
}

std::string TTlkSource::ReadText(const tlk::TRecord& record) const {
  if (record.StringSize <= 0) return std::string();
  std::string text(static_cast<size_t>(record.StringSize), '\0');
  // A short read, e.g. from a file shortened after the check, raises the read error.
  if (file_->ReadAt(TextPosition(record.OffsetToString), text.data(), text.size()) != record.StringSize) ReadError();
  return text;
}

// Compared with the size that every check was made against.
bool TTlkSource::Shrunk() const { return file_->Size() < size_; }
