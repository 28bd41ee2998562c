#include "os/FileSystem.h"

#include "base/ScriptError.h"

namespace fsys {

bool ReplaceNativeFile(const std::string& native, const std::string& content) {
  // A file held by another program past the waits, or a place closed to our
  // rights, is one more failure to the callers here.
  try {
    std::unique_ptr<TReplacingFile> file = TReplacingFile::Create(TResolvedPath::OfNative(native));
    return file && file->Write(content.data(), content.size()) && file->Commit(TReplacingFile::TFlush::kToDisk);
  } catch (const ScriptError&) {
    return false;
  }
}

}  // namespace fsys
