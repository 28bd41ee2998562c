#pragma once
// The program-wide stores of one run: the patch store and the variable store,
// made in that order and in use as GlobalPatchLoader and GlobalParams for as
// long as this lives. A program makes one at start-up for its whole run; a
// test makes one for each run it needs, which so starts with empty stores.

#include "engine/StringParams.h"
#include "tlk/PatchLoader.h"

class TProgramStores {
 public:
  TProgramStores() = default;
  TProgramStores(const TProgramStores&) = delete;
  TProgramStores& operator=(const TProgramStores&) = delete;

  TPatchLoader& Patches() { return patches_; }
  TStringParams& Params() { return params_; }

 private:
  TPatchLoader patches_;
  TPatchesInUse patchesInUse_{patches_};
  TStringParams params_;
  TParamsInUse paramsInUse_{params_};
};
