// A whole file's bytes in memory: mapped, or read into a buffer.

#include <sys/mman.h>

#include <cstdint>

#include "os/FileSystem.h"
#include "os/FileView.h"

namespace fsys {

std::unique_ptr<TFileView> TFileView::Open(const TInputFile& file, int64_t size) {
  if (size < 0 || static_cast<uint64_t>(size) > SIZE_MAX) return nullptr;
  size_t length = static_cast<size_t>(size);
  if (length == 0) return std::unique_ptr<TFileView>(new TFileView(nullptr, 0, false));
  // Filled at once: the pages are in the file cache already, and one pass
  // over the page table is cheaper than a fault for every few pages later.
  void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, file.NativeHandle(), 0);
  if (mapped != MAP_FAILED) return std::unique_ptr<TFileView>(new TFileView(static_cast<const char*>(mapped), length, true));
  // A file system without mappings: the file is read whole.
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(length);
  if (file.ReadAt(0, buffer.get(), length) != size) return nullptr;
  return std::unique_ptr<TFileView>(new TFileView(buffer.release(), length, false));
}

TFileView::~TFileView() {
  if (mapped_)
    ::munmap(const_cast<char*>(data_), size_);
  else
    delete[] data_;
}

}  // namespace fsys
