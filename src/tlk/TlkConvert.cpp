#include "tlk/TlkConvert.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "engine/ScriptError.h"
#include "engine/StringParams.h"
#include "engine/Text.h"
#include "platform/FileSystem.h"
#include "tlk/PatchLoader.h"
#include "tlk/TlkSource.h"
#include "window/MainForm.h"

namespace {

[[noreturn]] void WriteError() { throw ScriptError("Stream write error"); }

// Collects texts and hands them to the file in large pieces.
class TTextWriter {
 public:
  TTextWriter(fsys::TReplacingFile& output, int64_t start)
      : output_(output), buffer_(std::make_unique_for_overwrite<char[]>(kSize)) {
    if (!output_.Seek(start)) WriteError();
  }

  // Bytes written so far, counted from the start position.
  int64_t Position() const { return written_; }

  void Append(std::string_view text) {
    if (text.empty()) return;
    if (used_ + text.size() > kSize) Flush();
    if (text.size() > kSize) {
      if (!output_.Write(text.data(), text.size())) WriteError();
    } else {
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
    }
    written_ += static_cast<int64_t>(text.size());
  }

  void Flush() {
    if (used_ > 0 && !output_.Write(buffer_.get(), used_)) WriteError();
    used_ = 0;
  }

 private:
  static constexpr size_t kSize = 256 * 1024;
  fsys::TReplacingFile& output_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  int64_t written_ = 0;
};

// Collects entry records and writes them to their place in the table a
// thousand at a time. The file is new and replaces its target only when
// complete, so the table need not wait for the end of the write.
class TRecordWriter {
 public:
  explicit TRecordWriter(fsys::TReplacingFile& output)
      : output_(output), chunk_(std::make_unique_for_overwrite<unsigned char[]>(kRecords * tlk::kRecordSize)) {}

  void Add(const tlk::TRecord& record) {
    tlk::EncodeRecord(record, chunk_.get() + used_ * tlk::kRecordSize);
    if (++used_ == kRecords) Flush();
  }

  void Flush() {
    if (used_ > 0 && !output_.WriteAt(tlk::TableSize(first_), chunk_.get(), used_ * tlk::kRecordSize)) WriteError();
    first_ += static_cast<int64_t>(used_);
    used_ = 0;
  }

 private:
  static constexpr size_t kRecords = 1024;  // small enough to stay in the cache
  fsys::TReplacingFile& output_;
  std::unique_ptr<unsigned char[]> chunk_;
  size_t used_ = 0;
  int64_t first_ = 0;
};

// Table positions and text sizes are 32-bit numbers in the file.
void CheckFitsTable(int64_t value) {
  if (value > INT32_MAX) throw ScriptError("Tabulka textu by byla vetsi nez 2 GB");
}

// A sound name ends at its first zero byte or with its field.
size_t ResRefLength(const char (&field)[tlk::kResRefSize]) {
  return static_cast<size_t>(std::find(field, field + tlk::kResRefSize, '\0') - field);
}

ScriptError FileError(const std::string& fileName, const std::string& message) {
  return ScriptError("File: " + fileName + "\r" + message);
}

}  // namespace

TTlkCreator::TTlkCreator(TMainForm& form) : form_(form), patches_(GlobalPatchLoader()) { AttachSource(nullptr); }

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
    sourceName_ = FileName;
  } catch (const ScriptError& e) {
    throw FileError(FileName, e.Message());
  } catch (const std::bad_alloc&) {
    throw FileError(FileName, "Out of memory");
  }
}

void TTlkCreator::AttachSource(std::unique_ptr<fsys::TInputFile> Stream) {
  source_.reset();
  sourceName_.clear();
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
    if (!sourceName_.empty() && fsys::SameFile(sourceName_, FileName))
      throw ScriptError("Cannot create file " + FileName);
    std::unique_ptr<fsys::TReplacingFile> output = fsys::TReplacingFile::Create(FileName);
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

  TTextWriter texts(Output, tableSize);
  TRecordWriter records(Output);
  TStringEntry patched;
  for (int32_t n = 0; n < entryCount_; ++n) {
    // Texts that are not patched go from the source's read window straight
    // to the output; patched ones are prepared in an entry of their own.
    tlk::TRecord record = SourceRecord(n);
    std::string_view text;
    if (GetPatchText(n, patched)) {
      PreparePatchedText(n, patched);
      record.Flags = patched.Flags;
      text = patched.Text;
    } else {
      text = SourceText(record);
    }
    record.Flags &= 0xFFFF;
    CopyResRef(record.SoundResRef, std::string_view(record.SoundResRef, ResRefLength(record.SoundResRef)));
    CheckFitsTable(texts.Position() + static_cast<int64_t>(text.size()));
    record.OffsetToString = static_cast<int32_t>(texts.Position());
    record.StringSize = static_cast<int32_t>(text.size());
    records.Add(record);
    texts.Append(text);

    for (int updates = UpdatesAfterEntry(n); updates > 0; --updates) AdvanceProgress();
  }
  texts.Flush();
  records.Flush();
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

std::string_view TTlkCreator::SourceText(const tlk::TRecord& Record) {
  return source_ ? source_->TextView(Record) : std::string_view();
}

void TTlkCreator::ReadEntry(int32_t N, TStringEntry& Entry) {
  tlk::TRecord record = SourceRecord(N);
  Entry.Flags = static_cast<uint16_t>(record.Flags & 0xFFFF);
  Entry.SoundResRef.assign(record.SoundResRef, ResRefLength(record.SoundResRef));
  Entry.VolumeVariance = record.VolumeVariance;
  Entry.PitchVariance = record.PitchVariance;
  Entry.SoundLength = record.SoundLength;
  Entry.Text.assign(SourceText(record));
}

bool TTlkCreator::GetPatchText(int32_t N, TStringEntry& Entry) {
  const std::string_view* text = patches_.FindNext(N, patchCursor_);
  if (!text) return false;
  Entry.Text.assign(*text);
  return true;
}

void TTlkCreator::PreparePatchedText(int32_t N, TStringEntry& Entry) {
  // Read anew for every patched entry; an undefined _STRREF is an error.
  if (text::UpperAscii(GlobalParams().GetParam("_STRREF", "")) == "YES") Entry.Text.insert(0, text::IntToStr(N) + ": ");
  ConvertLineBreaks(Entry.Text);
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
int TTlkCreator::UpdatesAfterEntry(int32_t N) {
  constexpr int64_t kSteps = 100;
  if (entryCount_ < kSteps) return static_cast<int>((N + 1) * kSteps / entryCount_ - N * kSteps / entryCount_);
  // Counts down to the next multiple of the step instead of dividing for every entry.
  if (N == 0) untilUpdate_ = 0;
  if (untilUpdate_-- > 0) return 0;
  untilUpdate_ = entryCount_ / kSteps - 1;
  return 1;
}

void TTlkCreator::AdvanceProgress() {
  TStringParams& params = GlobalParams();
  int32_t progress = text::StrToInt(params.GetParam("_PROGRESS", "0"));
  // Wraps like the 32-bit number it is instead of growing past what converts back.
  progress = static_cast<int32_t>(static_cast<uint32_t>(progress) + static_cast<uint32_t>(ProgressPoints / 100));
  params.SetParam("_PROGRESS", text::IntToStr(progress));
  form_.RefreshFromParams();
}
