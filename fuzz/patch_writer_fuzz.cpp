// Texts of any content written into a patch file and read back by the patch
// loader: a text comes back exactly (line breaks as LF) if and only if
// CarryProblem finds nothing wrong with it, so the tool warns about every
// text a patch would change and about no other.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "base/ScriptError.h"
#include "tlk/PatchLoader.h"
#include "tlktool/PatchFormat.h"

namespace {

std::string LfBreaks(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// Whether entry 0 = text and entry 1 = "end" survive a write and a load.
bool ComesBack(std::string_view text) {
  std::ostringstream stream;
  {
    tlktool::TOutput output(stream);
    tlktool::TPatchFileWriter writer(output, false);
    writer.AddEntry(0, text);
    writer.AddEntry(1, "end");
    output.Finish();
  }
  TPatchLoader loader;
  try {
    loader.LoadPatchData(stream.str());
  } catch (const ScriptError&) {
    return false;
  }
  return loader.Count() == 2 && loader.NumberAt(0) == 0 && loader.TextAt(0) == LfBreaks(text) &&
         loader.NumberAt(1) == 1 && loader.TextAt(1) == "end";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool carried = tlktool::CarryProblem(text) == tlktool::TCarryProblem::None;
  if (carried != ComesBack(text)) std::abort();
  return 0;
}
