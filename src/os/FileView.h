#pragma once
// A whole file's bytes in memory, read only: mapped where the system can map
// it (pages come from the file cache on demand and count as resident memory
// while they are mapped), else read into a buffer of the file's size.
//
// A mapped file that another program shortens while it is mapped loses the
// bytes past its new end: a program that reads them itself is killed. Hand
// them to the system instead (TPieceWriter), which reports a failed write.

#include <cstdint>
#include <memory>
#include <string_view>

namespace fsys {

class TInputFile;

class TFileView {
 public:
  // The first size bytes of the file (size at most the file's size).
  // nullptr when they can be neither mapped nor read; std::bad_alloc when
  // there is no memory to read them into.
  static std::unique_ptr<TFileView> Open(const TInputFile& file, int64_t size);
  ~TFileView();
  TFileView(const TFileView&) = delete;
  TFileView& operator=(const TFileView&) = delete;

  std::string_view Bytes() const { return {data_, size_}; }

 private:
  TFileView(const char* data, size_t size, bool mapped) : data_(data), size_(size), mapped_(mapped) {}
  const char* data_;
  size_t size_;
  bool mapped_;  // else data_ is a buffer of our own
};

}  // namespace fsys
