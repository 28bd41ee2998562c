// The system work of the benchmark's PATCH2TLK and nothing else: the same
// reads, mappings and writes in the same sizes and order, with none of the
// installer's own work (no script, no patch store, no line breaks or
// replacements, no checks). Its time is the least that writing the table this
// way can take on the machine; the benchmark prints it beside cp's.
//
//   tlk-system-floor FOLDER     # reads FOLDER/dialog.tlk and FOLDER/patch.txt, writes FOLDER/floor.tlk
//
// Bench code, not the installer's: it calls the system directly.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::exit(1);
}

uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Which entries the patch replaces and how long each new text is: the
// header lines' numbers and the bytes from the end of each header line to the
// next header line.
std::vector<uint32_t> PatchedSizes(const std::string& patch, uint32_t count) {
  std::vector<uint32_t> sizes(count, UINT32_MAX);  // UINT32_MAX: not patched
  const char* data = patch.data();
  const char* end = data + patch.size();
  uint32_t number = UINT32_MAX;
  const char* textStart = nullptr;
  for (const char* at = data; at < end;) {
    const char* gt = static_cast<const char*>(std::memchr(at, '>', static_cast<size_t>(end - at)));
    if (!gt) break;
    at = gt + 1;
    if (gt != data && gt[-1] != '\n' && gt[-1] != '\r') continue;  // not a header line
    if (number < count && textStart) sizes[number] = static_cast<uint32_t>(gt - textStart);
    number = 0;
    while (at < end && *at >= '0' && *at <= '9') number = number * 10 + static_cast<uint32_t>(*at++ - '0');
    textStart = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
  }
  if (number < count && textStart) sizes[number] = static_cast<uint32_t>(end - textStart);
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];

  // The patch file, read whole into new memory as the patch store reads it.
  int patchFd = ::open((folder + "/patch.txt").c_str(), O_RDONLY | O_CLOEXEC);
  if (patchFd < 0) Fail("patch.txt");
  struct stat patchStat;
  ::fstat(patchFd, &patchStat);
  std::string patch(static_cast<size_t>(patchStat.st_size), '\0');
  if (::pread(patchFd, patch.data(), patch.size(), 0) != static_cast<ssize_t>(patch.size())) Fail("read patch");
  ::close(patchFd);

  int in = ::open((folder + "/dialog.tlk").c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail("dialog.tlk");
  struct stat st;
  ::fstat(in, &st);
  const size_t size = static_cast<size_t>(st.st_size);
  unsigned char header[20];
  if (::pread(in, header, sizeof header, 0) != 20) Fail("read header");
  const uint32_t count = Le32(header + 12);
  const uint32_t textStart = Le32(header + 16);
  const std::vector<uint32_t> patched = PatchedSizes(patch, count);

  // The check's read of the entry table, 64 KB at a time.
  static unsigned char window[64 * 1024];
  for (size_t at = 20; at < 20 + size_t{40} * count; at += sizeof window) ::pread(in, window, sizeof window, static_cast<off_t>(at));
  auto* source = static_cast<const char*>(::mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, in, 0));
  if (source == MAP_FAILED) Fail("mmap");

  int out = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (out < 0) Fail("O_TMPFILE");
  ::fallocate(out, 0, 0, static_cast<off_t>(size));

  constexpr uint32_t kChunk = 4096;
  static unsigned char records[kChunk * 40];
  static char texts[256 * 1024];  // stands for the patched texts, made one by one
  size_t textsUsed = 0;
  std::vector<iovec> pieces;
  pieces.reserve(1024);
  off_t textPosition = 20 + off_t{40} * count;
  const char* runStart = nullptr;
  const char* runEnd = nullptr;
  auto flush = [&] {
    if (runEnd != runStart) pieces.push_back({const_cast<char*>(runStart), static_cast<size_t>(runEnd - runStart)});
    runStart = runEnd = nullptr;
    size_t bytes = 0;
    for (const iovec& piece : pieces) bytes += piece.iov_len;
    if (!pieces.empty() && ::pwritev(out, pieces.data(), static_cast<int>(pieces.size()), textPosition) != static_cast<ssize_t>(bytes))
      Fail("pwritev");
    textPosition += static_cast<off_t>(bytes);
    pieces.clear();
    textsUsed = 0;
  };
  for (uint32_t first = 0; first < count; first += kChunk) {
    const uint32_t n = std::min(kChunk, count - first);
    if (::pread(in, records, size_t{40} * n, 20 + off_t{40} * first) != static_cast<ssize_t>(40 * n)) Fail("read records");
    for (uint32_t i = 0; i < n; ++i) {
      const char* text = source + textStart + Le32(records + 40 * i + 28);
      const uint32_t textSize = Le32(records + 40 * i + 32);
      if (patched[first + i] != UINT32_MAX) {
        if (runEnd != runStart) pieces.push_back({const_cast<char*>(runStart), static_cast<size_t>(runEnd - runStart)});
        runStart = runEnd = nullptr;
        const size_t newSize = std::min<size_t>(patched[first + i], sizeof texts);
        if (textsUsed + newSize > sizeof texts || pieces.size() + 2 > 1024) flush();
        pieces.push_back({texts + textsUsed, newSize});
        textsUsed += newSize;
      } else if (textSize > 0) {
        if (runEnd != text) {
          if (runEnd != runStart) pieces.push_back({const_cast<char*>(runStart), static_cast<size_t>(runEnd - runStart)});
          runStart = text;
        }
        runEnd = text + textSize;
      }
      if (pieces.size() + 2 > 1024) flush();
    }
    if (::pwrite(out, records, size_t{40} * n, 20 + off_t{40} * first) != static_cast<ssize_t>(40 * n)) Fail("write records");
  }
  flush();
  ::ftruncate(out, textPosition);
  ::pwrite(out, header, sizeof header, 0);
  const std::string target = folder + "/floor.tlk";
  ::unlink(target.c_str());
  const std::string self = "/proc/self/fd/" + std::to_string(out);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) Fail("linkat");
  ::close(out);
  ::munmap(const_cast<char*>(source), size);
  ::close(in);
  return 0;
}
