// Source talk tables of any content: a source is either refused with an
// error before anything is written, or the written table is well formed,
// holds as many entries as the source, and carries every unpatched text over.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/ScriptError.h"
#include "tlk/PatchLoader.h"
#include "tlk/TlkConvert.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

uint32_t Le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

std::string ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string workFolder;

void RemoveWorkFolder() {
  std::error_code ignored;
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove_all(workFolder, ignored);
}

TPatchLoader& Patches() {
  static TPatchLoader patches;
  return patches;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/tlk-fuzz-XXXXXX";
  if (!::mkdtemp(folder)) std::abort();
  workFolder = folder;
  std::atexit(RemoveWorkFolder);
  std::filesystem::current_path(folder);
  // Entries 1 and 3 are patched, through the prefix, line breaks and replacements.
  Patches().LoadPatchData(">1\nPatched\none <x>\n>3\n<NO TEXT>");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string source(reinterpret_cast<const char*>(bytes), size);
  std::ofstream("in.tlk", std::ios::binary | std::ios::trunc) << source;
  std::filesystem::remove("out.tlk");

  try {
    TTlkCreator creator(Patches());  // no window to show the progress in
    creator.SetStyle(true);
    creator.StrRef.prefix = true;
    creator.ProgressPoints = 100;
    creator.AddReplacement("one", "two");
    creator.OpenSource("in.tlk");
    creator.SaveToFile("out.tlk");
  } catch (const ScriptError&) {
    Check(!std::filesystem::exists("out.tlk"));
    return 0;
  }

  std::string out = ReadFile("out.tlk");
  Check(out.size() >= 20 && source.size() >= 20);
  Check(out.compare(0, 12, source, 0, 12) == 0);  // signature, version, language
  uint32_t count = Le32(out, 12);
  Check(count == Le32(source, 12));
  Check(Le32(out, 16) == 20 + 40 * count);
  uint64_t expectedOffset = 0;
  for (uint32_t n = 0; n < count; ++n) {
    size_t at = 20 + 40 * static_cast<size_t>(n);
    Check(Le32(out, at) <= 0xFFFF);
    Check(Le32(out, at + 28) == expectedOffset);
    uint32_t length = Le32(out, at + 32);
    if (n != 1 && n != 3) {
      // Unpatched: the source's text, where its own numbers put it.
      size_t sourceAt = 20 + 40 * static_cast<size_t>(n);
      uint32_t sourceLength = Le32(source, sourceAt + 32);
      Check(length == sourceLength);
      if (length > 0) {
        uint64_t from = uint64_t{Le32(source, 16)} + Le32(source, sourceAt + 28);
        Check(out.compare(Le32(out, 16) + expectedOffset, length, source, from, length) == 0);
      }
    }
    expectedOffset += length;
  }
  Check(out.size() == 20 + 40 * static_cast<uint64_t>(count) + expectedOffset);
  return 0;
}
