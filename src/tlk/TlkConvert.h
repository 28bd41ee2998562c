#pragma once
// Writes a TLK V3.0 talk table: every entry of an optional source table,
// with the texts of the entries that the patch store holds replaced, line
// breaks converted, automatic replacements applied and flags recomputed.
// Every setting comes as a value from whoever writes (PATCH2TLK, tlktool
// patch); progress goes to the sink it is given.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tlk/PatchedText.h"
#include "tlk/TlkFormat.h"

class TPatchLoader;
class TTlkSource;
namespace fsys {
class TInputFile;
class TReplacingFile;
}  // namespace fsys

// One entry in memory.
struct TStringEntry {
  uint16_t Flags = 2;
  std::string SoundResRef;
  uint32_t VolumeVariance = 0;
  uint32_t PitchVariance = 0;
  int32_t SoundLength = 0;  // carried over from the source unchanged
  std::string Text;
};

// Called at every progress step of a write with the points the step is
// worth (ProgressPoints div 100); an error it raises stops the write.
using TProgressSink = std::function<void(int32_t points)>;

// Whether patched texts get their entry number and ": " in front.
struct TStrRefRule {
  bool prefix = false;
  // Not empty: the setting is missing, and the first patched entry of a
  // write raises this text instead (entries before it are written, progress
  // made so far stays).
  std::string missing;
};

class TTlkCreator {
 public:
  // Both start with no source (default header), token marking off, CR LF
  // line breaks, no replacements, no entries, no progress points.
  // A write from this store (which must outlive the creator), telling its
  // progress to the sink (none: nobody listens).
  explicit TTlkCreator(const TPatchLoader& patches, TProgressSink progress = nullptr);
  ~TTlkCreator();
  TTlkCreator(const TTlkCreator&) = delete;
  TTlkCreator& operator=(const TTlkCreator&) = delete;

  // true: token marking and LF line breaks; false: neither, CR LF.
  void SetStyle(bool MarkTokensAndLf);
  void AddReplacement(const std::string& Search, const std::string& Replacement);

  // Opens and checks the source table. Errors are raised as "File: %s\r%s".
  void OpenSource(const std::string& FileName);
  // Takes a source (or none: the default header) and reads its header; the
  // entry count becomes the header's count. Raises unwrapped errors.
  void AttachSource(std::unique_ptr<fsys::TInputFile> Stream);
  void SetEntryCount(int32_t Count);
  int32_t EntryCount() const { return entryCount_; }

  // Writes the table into a new file that replaces the target only once it is
  // complete. Errors are raised as "File: %s\r%s" and leave the target as it was.
  void SaveToFile(const std::string& FileName);
  void WriteTalkTable(fsys::TReplacingFile& Output);

  // ---- the steps of a write
  void ReadEntry(int32_t N, TStringEntry& Entry);
  bool GetPatchText(int32_t N, TStringEntry& Entry);
  uint16_t EntryFlags(const std::string& Text) const { return EntryFlagsOf(Text, MarkTokens); }
  void ConvertLineBreaks(std::string& Text) const { ::ConvertLineBreaks(Text, LineBreakMode); }
  void ApplyReplacements(std::string& Text) { replacements_.Apply(Text); }
  static void CopyResRef(char (&Field)[tlk::kResRefSize], std::string_view Name);

  // The header of the source (or the default one); during a write, the
  // header written out.
  tlk::THeader Header;
  TLineBreakMode LineBreakMode = TLineBreakMode::CrLf;
  bool MarkTokens = false;
  TStrRefRule StrRef;
  // Each progress update is worth ProgressPoints div 100.
  int32_t ProgressPoints = 0;

 private:
  // The source's record of entry N, or an empty one (flags 2) beyond it.
  tlk::TRecord SourceRecord(int32_t N);
  // The patch text with the number prefix, line breaks and replacements, and its flags.
  void PreparePatchedText(int32_t N, std::string_view PatchText, TStringEntry& Entry);
  int UpdatesAfterEntry(int32_t N) const;
  // The first entry from N on after which the progress moves.
  int64_t NextUpdateEntry(int64_t N) const;
  void AdvanceProgress();

  size_t patchCursor_ = 0;  // where the last patch look-up ended
  TProgressSink progress_;
  const TPatchLoader& patches_;
  std::unique_ptr<TTlkSource> source_;
  int32_t entryCount_ = 0;
  TReplacementList replacements_;
};
