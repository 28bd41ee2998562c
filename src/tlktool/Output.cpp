/*
 * Implements TOutput. Write collects bytes in buffer_, and Flush sends them to whichever target
 * the constructor set: the stream, or the replacing file. Finish flushes what is left, then
 * flushes the stream or commits the file. Every failure goes through Fail, which adds the file
 * name only for a named file.
 */
#include "tlktool/Output.h"

#include "base/ScriptError.h"
#include "os/FileSystem.h"

namespace tlktool {

TOutput::TOutput(std::ostream& stream) : stream_(&stream) { buffer_.reserve(kBufferSize); }

TOutput::TOutput(const std::string& ansiName) : file_(fsys::TReplacingFile::Create(ansiName)), name_(ansiName) {
  if (!file_) Fail("Cannot create file " + name_);
  buffer_.reserve(kBufferSize);
}

TOutput::~TOutput() = default;

void TOutput::Flush() {
  if (stream_) {
    stream_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (!*stream_) Fail("Stream write error");
  } else if (!file_->Write(buffer_.data(), buffer_.size())) {
    Fail("Stream write error");
  }
  buffer_.clear();
}

void TOutput::Finish() {
  Flush();
  if (stream_) {
    stream_->flush();
    if (!*stream_) Fail("Stream write error");
  } else if (!file_->Commit()) {
    // A failed Commit is reported with the same message as a failed create.
    Fail("Cannot create file " + name_);
  }
}

void TOutput::Fail(const std::string& message) const {
  if (stream_) throw ScriptError(message);
  throw ScriptError("File: " + name_ + "\r" + message);
}

}  // namespace tlktool
