// tlktool patch: the installer's talk-table write, from the command line.

#include "base/ScriptError.h"
#include "tlk/PatchLoader.h"
#include "tlk/TlkConvert.h"
#include "tlktool/Subcommands.h"

namespace tlktool {

namespace {

// The prefix is fixed by the command line; progress, when asked for, is
// shown as the running total a script's _PROGRESS would reach.
class TToolWriteEvents : public TTlkWriteEvents {
 public:
  TToolWriteEvents(const TPatchOptions& options, std::ostream& err) : options_(options), err_(err) {}

  bool StrRefPrefix() override { return options_.StrRef; }

  void Progress(int32_t points) override {
    if (!options_.ProgressPoints) return;
    total_ = static_cast<int32_t>(static_cast<uint32_t>(total_) + static_cast<uint32_t>(points));
    err_ << "progress " << total_ << "\n";
  }

 private:
  const TPatchOptions& options_;
  std::ostream& err_;
  int32_t total_ = 0;
};

}  // namespace

int RunPatch(const TPatchOptions& options, TConsole& console) {
  TPatchLoader patches;
  try {
    patches.LoadPatch(options.Patch);
  } catch (const ScriptError& e) {
    throw ScriptError("File: " + options.Patch + "\r" + e.Message());
  }
  TToolWriteEvents events(options, console.err);
  TTlkCreator creator(patches, events);
  creator.SetStyle(options.MarkTokensAndLf);
  if (options.Enter) creator.LineBreakMode = *options.Enter;
  creator.ProgressPoints = options.ProgressPoints.value_or(100);
  for (const auto& [search, replacement] : options.Replacements) creator.AddReplacement(search, replacement);
  creator.OpenSource(options.Source);
  creator.SaveToFile(options.Target);
  return 0;
}

}  // namespace tlktool
