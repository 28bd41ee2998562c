#include "tlk/TlkConvert.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "base/ScriptError.h"
#include "base/Text.h"
#include "os/FileSpace.h"
#include "os/FileSystem.h"
#include "os/PieceWrite.h"
#include "tlk/PatchLoader.h"
#include "tlk/TlkSource.h"

namespace {

[[noreturn]] void WriteError() { throw ScriptError("Stream write error"); }

// What CopyResRef does with a sound name field's own name, for every record of
// a write: the first eight bytes up to the first zero byte stay, the rest of the
// field becomes zero. The eight bytes are taken as one number (byte i in bits
// 8i to 8i+7) whose lowest bit set in zeroBytes marks the first zero byte (a
// borrow only reaches the bytes after it).
void CutSoundName(unsigned char* field) {
  static_assert(tlk::kResRefLength == 8);
  uint64_t name = 0;
  for (size_t i = tlk::kResRefLength; i-- > 0;) name = name << 8 | field[i];
  uint64_t zeroBytes = (name - 0x0101010101010101u) & ~name & 0x8080808080808080u;
  if (zeroBytes != 0) name &= (uint64_t{1} << (std::countr_zero(zeroBytes) & ~7)) - 1;
  for (size_t i = 0; i < tlk::kResRefLength; ++i) field[i] = static_cast<unsigned char>(name >> (8 * i));
  std::memset(field + tlk::kResRefLength, 0, tlk::kResRefSize - tlk::kResRefLength);
}

// Collects the texts of the table as pieces of memory and hands them to the
// file a thousand at a time. Source texts are written straight from the
// source file's memory, and neighbours there stay one piece; patched texts
// are made one at a time, so each is copied into a buffer of its own first.
class TTextWriter {
 public:
  TTextWriter(fsys::TReplacingFile& output, int64_t start, const TTlkSource* source)
      : pieceWriter_(output), source_(source), filePosition_(start), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
    pieces_.reserve(kMaxPieces);
  }

  // Bytes added so far.
  int64_t Position() const { return added_; }

  // A text that stays where it is until the write ends.
  void AddLasting(std::string_view text) {
    if (text.empty()) return;
    MakeRoom(0);
    AddPiece(text);
  }

  // A text that may be gone after the call.
  void AddCopy(std::string_view text) {
    if (text.empty()) return;
    if (text.size() > kBufferSize) {  // written at once instead
      MakeRoom(0);
      AddPiece(text);
      Flush();
      return;
    }
    MakeRoom(text.size());
    char* copy = buffer_.get() + bufferUsed_;
    std::memcpy(copy, text.data(), text.size());
    bufferUsed_ += text.size();
    AddPiece(std::string_view(copy, text.size()));
  }

  void Flush() {
    if (!pieces_.empty() && !pieceWriter_.WriteAt(filePosition_, pieces_.data(), pieces_.size())) Failed();
    filePosition_ += added_ - flushed_;
    flushed_ = added_;
    pieces_.clear();
    bufferUsed_ = 0;
  }

 private:
  static constexpr size_t kBufferSize = 256 * 1024;
  static constexpr size_t kMaxPieces = 1024;  // what one system call takes

  // Flushes unless one more piece and this many bytes of the buffer fit.
  void MakeRoom(size_t bufferBytes) {
    if (pieces_.size() == kMaxPieces || bufferUsed_ + bufferBytes > kBufferSize) Flush();
  }

  void AddPiece(std::string_view piece) {
    added_ += static_cast<int64_t>(piece.size());
    if (!pieces_.empty() && pieces_.back().data() + pieces_.back().size() == piece.data())
      pieces_.back() = std::string_view(pieces_.back().data(), pieces_.back().size() + piece.size());
    else
      pieces_.push_back(piece);
  }

  // A source shortened meanwhile takes its texts' memory with it.
  [[noreturn]] void Failed() const {
    if (source_ && source_->Shrunk()) throw ScriptError("Stream read error");
    WriteError();
  }

  fsys::TPieceWriter pieceWriter_;
  const TTlkSource* source_;
  int64_t filePosition_;  // where the pieces go
  std::vector<std::string_view> pieces_;
  std::unique_ptr<char[]> buffer_;
  size_t bufferUsed_ = 0;
  int64_t added_ = 0;
  int64_t flushed_ = 0;
};

// Holds the entry records of a stretch of the table, four thousand at a
// time, while they are changed in place, then writes them to their place.
// The file is new and replaces its target only when complete, so the table
// need not wait for the end of the write.
class TRecordChunk {
 public:
  // Many at a time: the table then goes out in a few large writes between the
  // texts instead of many small ones interleaved with them, which measured slower.
  static constexpr int32_t kRecords = 4096;

  explicit TRecordChunk(fsys::TReplacingFile& output)
      : output_(output), records_(std::make_unique_for_overwrite<unsigned char[]>(kRecords * tlk::kRecordSize)) {}

  unsigned char* Record(int32_t i) { return records_.get() + i * tlk::kRecordSize; }

  // Writes the first count records as entries first, first + 1, ...
  void Write(int32_t first, int32_t count) {
    if (!output_.WriteAt(tlk::TableSize(first), records_.get(), static_cast<size_t>(count) * tlk::kRecordSize))
      WriteError();
  }

 private:
  fsys::TReplacingFile& output_;
  std::unique_ptr<unsigned char[]> records_;
};

// Table positions and text sizes are 32-bit numbers in the file.
[[noreturn]] void TableTooLarge() { throw ScriptError("Tabulka textu by byla vetsi nez 2 GB"); }
inline void CheckFitsTable(int64_t value) {
  if (value > INT32_MAX) [[unlikely]]
    TableTooLarge();
}

// A sound name ends at its first zero byte or with its field.
size_t ResRefLength(const char (&field)[tlk::kResRefSize]) {
  return static_cast<size_t>(std::find(field, field + tlk::kResRefSize, '\0') - field);
}

ScriptError FileError(const std::string& fileName, const std::string& message) {
  return ScriptError("File: " + fileName + "\r" + message);
}

// A record's text goes at position of the table's texts, size bytes long.
void PlaceText(unsigned char* record, int64_t position, size_t size) {
  CheckFitsTable(position + static_cast<int64_t>(size));
  tlk::PutLE32(record + tlk::kOffsetAt, static_cast<int32_t>(position));
  tlk::PutLE32(record + tlk::kSizeAt, static_cast<int32_t>(size));
}

// Entries without a patch keep their text, flags (the low 16 bits) and sound
// name (cut to 8 characters); their texts get their new places. Texts that
// lie back to back in the source, as they usually do, go to the writer as one.
void CarryOver(const TTlkSource* source, unsigned char* Record, int32_t Count, TTextWriter& Texts) {
  int64_t position = Texts.Position();
  const char* runBegin = nullptr;
  const char* runEnd = nullptr;
  for (; Count > 0; --Count, Record += tlk::kRecordSize) {
    tlk::PutLE32(Record + tlk::kFlagsAt, tlk::GetLE32(Record + tlk::kFlagsAt) & 0xFFFF);
    CutSoundName(Record + tlk::kResRefAt);
    std::string_view text;
    if (source)  // else no entry has a text
      text = source->TextBytes(tlk::GetLE32(Record + tlk::kOffsetAt), tlk::GetLE32(Record + tlk::kSizeAt));
    PlaceText(Record, position, text.size());
    position += static_cast<int64_t>(text.size());
    if (text.empty()) continue;
    if (text.data() != runEnd) {
      Texts.AddLasting(std::string_view(runBegin, static_cast<size_t>(runEnd - runBegin)));
      runBegin = text.data();
    }
    runEnd = text.data() + text.size();
  }
  Texts.AddLasting(std::string_view(runBegin, static_cast<size_t>(runEnd - runBegin)));
}

}  // namespace

TTlkCreator::TTlkCreator(const TPatchLoader& patches, TProgressSink progress)
    : progress_(std::move(progress)), patches_(patches) {
  AttachSource(nullptr);
}

TTlkCreator::~TTlkCreator() = default;

void TTlkCreator::SetStyle(bool MarkTokensAndLf) {
  MarkTokens = MarkTokensAndLf;
  LineBreakMode = MarkTokensAndLf ? TLineBreakMode::Lf : TLineBreakMode::CrLf;
}

void TTlkCreator::AddReplacement(const std::string& Search, const std::string& Replacement) {
  replacements_.Add(Search, Replacement);
}

void TTlkCreator::OpenSource(const std::string& FileName) {
  try {
    std::unique_ptr<fsys::TInputFile> file = fsys::TInputFile::Open(FileName);
    if (!file) throw ScriptError("Cannot open file " + FileName);
    AttachSource(std::move(file));
  } catch (const ScriptError& e) {
    throw FileError(FileName, e.Message());
  } catch (const std::bad_alloc&) {
    throw FileError(FileName, "Out of memory");
  }
}

void TTlkCreator::AttachSource(std::unique_ptr<fsys::TInputFile> Stream) {
  source_.reset();
  Header = tlk::THeader();
  SetEntryCount(0);
  if (!Stream) return;
  source_ = std::make_unique<TTlkSource>(std::move(Stream));
  Header = source_->Header();
  SetEntryCount(Header.StringCount);
}

void TTlkCreator::SetEntryCount(int32_t Count) { entryCount_ = std::max(Count, 0); }

void TTlkCreator::SaveToFile(const std::string& FileName) {
  try {
    // The source stays open while the target is written, so it cannot be the target.
    std::unique_ptr<fsys::TReplacingFile> output =
        fsys::TReplacingFile::Create(FileName, source_ ? &source_->File() : nullptr);
    if (!output) throw ScriptError("Cannot create file " + FileName);
    WriteTalkTable(*output);
    if (!output->Commit()) throw ScriptError("Cannot create file " + FileName);
  } catch (const ScriptError& e) {
    throw FileError(FileName, e.Message());
  } catch (const std::bad_alloc&) {
    throw FileError(FileName, "Out of memory");
  }
}

void TTlkCreator::WriteTalkTable(fsys::TReplacingFile& Output) {
  Header.StringCount = std::max(Header.StringCount, entryCount_);
  int64_t tableSize = tlk::TableSize(entryCount_);
  CheckFitsTable(tableSize);
  Header.StringEntriesOffset = static_cast<int32_t>(tableSize);

  // Space for the table as the source's texts would make it, set aside at
  // once (cheaper than block by block); patched texts change the size a
  // little, and the file is given its exact size at the end.
  fsys::ReserveFileSpace(Output, tableSize + (source_ ? source_->TextsSize() : 0));
  TTextWriter texts(Output, tableSize, source_.get());
  TRecordChunk records(Output);
  TStringEntry patched;
  const int32_t sourceCount = source_ ? std::min(source_->Count(), entryCount_) : 0;
  // The entries that need more than carrying over: the next patched one and
  // the next one after which the progress moves.
  int64_t nextPatched = patches_.NextStoredNumber(0, patchCursor_);
  int64_t nextUpdate = NextUpdateEntry(0);
  for (int32_t first = 0; first < entryCount_; first += TRecordChunk::kRecords) {
    // The records are read from the source straight into the chunk and changed there.
    const int32_t count = std::min(TRecordChunk::kRecords, entryCount_ - first);
    const int32_t fromSource = std::clamp(sourceCount - first, 0, count);
    if (fromSource > 0) source_->ReadRecords(first, fromSource, records.Record(0));
    for (int32_t i = fromSource; i < count; ++i) {
      tlk::TRecord empty;
      empty.Flags = 2;
      tlk::EncodeRecord(empty, records.Record(i));
    }
    for (int32_t n = first; n < first + count;) {
      unsigned char* record = records.Record(n - first);
      int32_t plainEnd = static_cast<int32_t>(std::min<int64_t>({first + count, nextPatched, nextUpdate}));
      if (plainEnd > n) {
        CarryOver(source_.get(), record, plainEnd - n, texts);
        n = plainEnd;
        continue;
      }
      if (n == nextPatched) {
        const std::string_view* patch = patches_.FindNext(n, patchCursor_);
        PreparePatchedText(n, *patch, patched);
        tlk::PutLE32(record + tlk::kFlagsAt, patched.Flags);
        CutSoundName(record + tlk::kResRefAt);
        PlaceText(record, texts.Position(), patched.Text.size());
        texts.AddCopy(patched.Text);  // remade for the next patched entry
        nextPatched = patches_.NextStoredNumber(n + 1, patchCursor_);
      } else {
        CarryOver(source_.get(), record, 1, texts);
      }
      for (int updates = UpdatesAfterEntry(n); updates > 0; --updates) AdvanceProgress();
      ++n;
      if (n > nextUpdate) nextUpdate = NextUpdateEntry(n);
    }
    records.Write(first, count);
  }
  texts.Flush();
  if (!fsys::SetFileSize(Output, tableSize + texts.Position())) WriteError();
  unsigned char header[tlk::kHeaderSize];
  tlk::EncodeHeader(Header, header);
  if (!Output.WriteAt(0, header, sizeof header)) WriteError();
}

tlk::TRecord TTlkCreator::SourceRecord(int32_t N) {
  if (source_ && N >= 0 && N < source_->Count()) return source_->ReadRecord(N);
  tlk::TRecord empty;
  empty.Flags = 2;
  return empty;
}

void TTlkCreator::ReadEntry(int32_t N, TStringEntry& Entry) {
  tlk::TRecord record = SourceRecord(N);
  Entry.Flags = static_cast<uint16_t>(record.Flags & 0xFFFF);
  Entry.SoundResRef.assign(record.SoundResRef, ResRefLength(record.SoundResRef));
  Entry.VolumeVariance = record.VolumeVariance;
  Entry.PitchVariance = record.PitchVariance;
  Entry.SoundLength = record.SoundLength;
  Entry.Text = source_ ? source_->ReadText(record) : std::string();
}

bool TTlkCreator::GetPatchText(int32_t N, TStringEntry& Entry) {
  const std::string_view* text = patches_.Find(N);
  if (!text) return false;
  Entry.Text.assign(*text);
  return true;
}

void TTlkCreator::PreparePatchedText(int32_t N, std::string_view PatchText, TStringEntry& Entry) {
  Entry.Text.clear();
  if (!StrRef.missing.empty()) throw ScriptError(StrRef.missing);
  if (StrRef.prefix) {
    char number[16];
    Entry.Text.append(number, std::to_chars(number, number + sizeof number, N).ptr);
    Entry.Text += ": ";
  }
  // The prefix holds no line break, so converting after it is the same as
  // converting both; the patch store joins every text's lines with LF.
  AppendLfText(Entry.Text, PatchText, LineBreakMode);
  ApplyReplacements(Entry.Text);
  Entry.Flags = EntryFlags(Entry.Text);
}

void TTlkCreator::CopyResRef(char (&Field)[tlk::kResRefSize], std::string_view Name) {
  char copy[tlk::kResRefSize] = {};
  std::memcpy(copy, Name.data(), std::min(Name.size(), tlk::kResRefLength));
  std::memcpy(Field, copy, sizeof copy);  // Name may lie in Field itself
}


// Tables of 100 entries or more update after every (count div 100)-th entry,
// starting with entry 0. Smaller tables make 100 updates too, spread over
// their entries, so the progress moves as far as for a table of 100.
int TTlkCreator::UpdatesAfterEntry(int32_t N) const {
  constexpr int64_t kSteps = 100;
  if (entryCount_ < kSteps) return static_cast<int>((N + 1) * kSteps / entryCount_ - N * kSteps / entryCount_);
  return N % (entryCount_ / kSteps) == 0 ? 1 : 0;
}

int64_t TTlkCreator::NextUpdateEntry(int64_t N) const {
  constexpr int64_t kSteps = 100;
  if (entryCount_ < kSteps) return N;  // every entry has updates after it
  const int64_t step = entryCount_ / kSteps;
  return (N + step - 1) / step * step;
}

void TTlkCreator::AdvanceProgress() {
  if (progress_) progress_(ProgressPoints / 100);
}
