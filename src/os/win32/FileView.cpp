// A whole file's bytes in memory: mapped, or read into a buffer.

#include "os/FileView.h"

#include <windows.h>

#include <cstdint>

#include "os/win32/Handle.h"
#include "os/FileSystem.h"

namespace fsys {

std::unique_ptr<TFileView> TFileView::Open(const TInputFile& file, int64_t size) {
  if (size < 0 || static_cast<uint64_t>(size) > SIZE_MAX) return nullptr;
  size_t length = static_cast<size_t>(size);
  if (length == 0) return std::unique_ptr<TFileView>(new TFileView(nullptr, 0, false));
  // The view keeps the mapping alive; the mapping's own handle can go at once.
  win32::THandle mapping(::CreateFileMappingW(file.NativeHandle(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (mapping.valid()) {
    if (void* view = ::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, length))
      return std::unique_ptr<TFileView>(new TFileView(static_cast<const char*>(view), length, true));
  }
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(length);
  if (file.ReadAt(0, buffer.get(), length) != size) return nullptr;
  return std::unique_ptr<TFileView>(new TFileView(buffer.release(), length, false));
}

TFileView::~TFileView() {
  if (mapped_)
    ::UnmapViewOfFile(data_);
  else
    delete[] data_;
}

}  // namespace fsys
