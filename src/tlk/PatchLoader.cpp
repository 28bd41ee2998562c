#include "tlk/PatchLoader.h"

#include "engine/ScriptError.h"

TPatchLoader& GlobalPatchLoader() {
  static TPatchLoader* store = new TPatchLoader;  // never released, by design
  return *store;
}

// Placeholder until the patch file reader lands.
void TPatchLoader::LoadPatch(const std::string&) { throw ScriptError("PATCH2TLK is not built yet"); }
std::string TPatchLoader::FindText(int32_t) const { return std::string(); }
