// Patch files of any content: the store must hold exactly the entries that
// the line rules give (checked against a plain model built on SplitLines),
// stay sorted, and find every stored number, whether the load fails or not.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/ScriptError.h"
#include "base/StringList.h"
#include "base/Text.h"
#include "tlk/PatchLoader.h"

namespace {

using Entries = std::vector<std::pair<int32_t, std::string>>;

// The patch file rules, as plainly as they can be written.
bool ModelLoad(const std::string& data, Entries& out) {
  std::string text;
  int32_t number = 0;
  for (const std::string& line : SplitLines(data)) {
    if (!line.empty() && line[0] == '>') {
      if (!text.empty()) out.emplace_back(number, text);
      text.clear();
      if (!text::TryStrToInt(text::Trim(line.substr(1, 20)), number)) return false;
    } else {
      text = text.empty() ? line : text + "\n" + line;
    }
  }
  if (!text.empty()) out.emplace_back(number, text);
  return true;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string data(reinterpret_cast<const char*>(bytes), size);
  TPatchLoader store;
  bool loaded = true;
  try {
    store.LoadPatchData(data);
  } catch (const ScriptError&) {
    loaded = false;
  }
  Entries model;
  Check(ModelLoad(data, model) == loaded);
  std::stable_sort(model.begin(), model.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  Check(store.Count() == model.size());
  size_t cursor = 0;
  for (size_t i = 0; i < store.Count(); ++i) {
    Check(store.NumberAt(i) == model[i].first && store.TextAt(i) == model[i].second);
    Check(!store.TextAt(i).empty() && store.TextAt(i)[0] != '\n');
    // The last of equal numbers is the one found, by either search.
    bool lastOfItsNumber = i + 1 == store.Count() || store.NumberAt(i + 1) != store.NumberAt(i);
    if (!lastOfItsNumber) continue;
    Check(store.FindText(store.NumberAt(i)) == store.TextAt(i));
    Check(store.FindNext(store.NumberAt(i), cursor) == &store.TextAt(i));
    // The number just above is found only when it is stored.
    if (store.NumberAt(i) == INT32_MAX) continue;
    int32_t above = store.NumberAt(i) + 1;
    bool aboveStored = i + 1 < store.Count() && store.NumberAt(i + 1) == above;
    Check(store.FindText(above).empty() != aboveStored);
  }
  return 0;
}
