// tlktool patch: the installer's talk-table write, from the command line.

#include "base/ScriptError.h"
#include "tlk/PatchLoader.h"
#include "tlk/TlkConvert.h"
#include "tlktool/Subcommands.h"

namespace tlktool {

namespace {

// Progress, when asked for, is shown as the running total a script's
// _PROGRESS would reach.
TProgressSink ProgressLines(const TPatchOptions& options, std::ostream& err) {
  if (!options.ProgressPoints) return nullptr;
  return [&err, total = int32_t{0}](int32_t points) mutable {
    total = static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(points));
    err << "progress " << total << "\n";
  };
}

}  // namespace

int RunPatch(const TPatchOptions& options, TConsole& console) {
  TPatchLoader patches;
  try {
    patches.LoadPatch(options.Patch);
  } catch (const ScriptError& e) {
    throw ScriptError("File: " + options.Patch + "\r" + e.Message());
  }
  TTlkCreator creator(patches, ProgressLines(options, console.err));
  creator.SetStyle(options.MarkTokensAndLf);
  creator.StrRef.prefix = options.StrRef;
  if (options.Enter) creator.LineBreakMode = *options.Enter;
  creator.ProgressPoints = options.ProgressPoints.value_or(100);
  for (const auto& [search, replacement] : options.Replacements) creator.AddReplacement(search, replacement);
  creator.OpenSource(options.Source);
  creator.SaveToFile(options.Target);
  return 0;
}

}  // namespace tlktool
