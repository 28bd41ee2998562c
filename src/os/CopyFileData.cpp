#include "os/CopyContent.h"
#include "os/FileSystem.h"

namespace fsys {

CopyResult CopyFileData(std::string_view cp1250Source, const TResolvedPath& targetPath) {
  std::unique_ptr<TInputFile> source = TInputFile::Open(cp1250Source);
  if (!source) return CopyResult::kSourceNotOpened;
  // Given the open source, the target is never the source itself, whatever
  // name leads to it.
  std::unique_ptr<TReplacingFile> target = TReplacingFile::Create(targetPath, source.get());
  if (!target) return CopyResult::kTargetNotCreated;
  int64_t size = source->Size();
  if (size < 0) return CopyResult::kReadFailed;
  CopyResult result = detail::CopyContent(source->NativeHandle(), target->NativeHandle(), size);
  if (result != CopyResult::kCopied) return result;
  if (target->Commit()) return CopyResult::kCopied;
  return target->TargetRefused() ? CopyResult::kTargetNotCreated : CopyResult::kWriteFailed;
}

}  // namespace fsys
