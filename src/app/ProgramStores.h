#pragma once
// The program-wide stores, created at start-up in their order: the patch
// store, then the variable store.

#include "engine/StringParams.h"
#include "tlk/PatchLoader.h"

inline void CreateProgramStores() {
  GlobalPatchLoader();
  GlobalParams();
}
