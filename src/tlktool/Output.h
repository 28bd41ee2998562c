#pragma once
// Where a subcommand's file goes: a stream (the terminal), or a named file
// that replaces an existing one only once it is complete. Bytes are
// gathered in a buffer and written in large pieces.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace fsys {
class TReplacingFile;
}

namespace tlktool {

class TOutput {
 public:
  explicit TOutput(std::ostream& stream);
  // Raises "File: <name>\rCannot create file <name>" when it cannot be made.
  explicit TOutput(const std::string& ansiName);
  ~TOutput();  // without Finish, a named file is not created
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;

  void Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) Flush();
  }
  // Writes what is left; a named file then takes its name. Raises "File:
  // <name>\rStream write error" or the create error.
  void Finish();

 private:
  static constexpr size_t kBufferSize = 1 << 20;
  void Flush();
  [[noreturn]] void Fail(const std::string& message) const;

  std::ostream* stream_ = nullptr;
  std::unique_ptr<fsys::TReplacingFile> file_;
  std::string name_;
  std::string buffer_;
};

}  // namespace tlktool
