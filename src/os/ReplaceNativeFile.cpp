#include "os/FileSystem.h"

namespace fsys {

bool ReplaceNativeFile(const std::string& native, const std::string& content) {
  std::unique_ptr<TReplacingFile> file = TReplacingFile::Create(TResolvedPath::OfNative(native));
  return file && file->Write(content.data(), content.size()) && file->Commit(TReplacingFile::TFlush::kToDisk);
}

}  // namespace fsys
