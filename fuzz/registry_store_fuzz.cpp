// Registry store texts of any content: a text is either refused with an
// error, or read into a tree whose every key and value is found again by its
// own name, no deeper than the key limit, whose text form reads back to the
// same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ScriptError.h"
#include "os/RegistryStore.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Walks every key below a root without recursion; checks the look-ups and the depth.
void CheckTree(const TRegistryKey& root) {
  struct Place {
    const TRegistryKey* key;
    size_t depth;
  };
  std::vector<Place> pending{{&root, 0}};
  while (!pending.empty()) {
    Place place = pending.back();
    pending.pop_back();
    Check(place.depth <= kMaxKeyDepth);
    for (const TRegistryValue& value : place.key->Values()) Check(place.key->FindValue(value.name) == &value);
    for (const auto& sub : place.key->Subkeys()) {
      Check(place.key->FindSubkey(sub->Name()) == sub.get());
      pending.push_back({sub.get(), place.depth + 1});
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string text(reinterpret_cast<const char*>(bytes), size);
  TRegistryStore store;
  try {
    store = TRegistryStore::Parse(text);
  } catch (const ScriptError&) {
    return 0;
  }
  for (int i = 0; i < kRegistryRootCount; ++i) CheckTree(store.Root(static_cast<TRegistryRoot>(i)));
  std::string written = store.Serialize();
  TRegistryStore again = TRegistryStore::Parse(written);  // must not throw
  Check(again.Serialize() == written);
  return 0;
}
