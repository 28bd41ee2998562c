// tlktool export and diff: patch files made from tables.

#include <algorithm>
#include <memory>

#include "base/CodePage.h"
#include "tlktool/Output.h"
#include "tlktool/PatchFormat.h"
#include "tlktool/Subcommands.h"
#include "tlktool/TableReader.h"

namespace tlktool {

namespace {

// Writes the entries it is given to the chosen output; texts a patch cannot
// carry exactly are left out and listed, so a patch never changes them.
class TPatchMaker {
 public:
  // An empty outputName selects console.out. Otherwise a named TOutput is made, which raises if
  // the file cannot be created. output_ is declared before writer_, so it exists before the writer
  // writes its byte-order mark into it.
  TPatchMaker(const std::string& outputName, bool utf8, TConsole& console)
      : output_(outputName.empty() ? std::make_unique<TOutput>(console.out) : std::make_unique<TOutput>(outputName)),
        writer_(*output_, utf8),
        console_(console) {}

  void Add(int32_t number, std::string_view text) {
    const TCarryProblem problem = CarryProblem(text);
    // A text with a problem is counted and left out, so the patch never touches that entry and the
    // table keeps its old text there.
    if (problem != TCarryProblem::None) {
      console_.err << "tlktool: warning: entry " << number << " left out: " << CarryProblemText(problem) << "\n";
      ++leftOut_;
      return;
    }
    writer_.AddEntry(number, text);
    ++written_;
  }

  // output_ is finished first, so the summary appears only after every byte is written and a named
  // file has taken its name. A write failure raises before any summary. Example: "tlktool: 1 entry
  // written to standard output, 2 left out".
  void Finish(const std::string& outputName) {
    output_->Finish();
    console_.err << "tlktool: " << written_ << (written_ == 1 ? " entry" : " entries") << " written to "
                 << (outputName.empty() ? std::string("standard output") : codepage::Cp1250ToUtf8(outputName));
    if (leftOut_ > 0) console_.err << ", " << leftOut_ << " left out";
    console_.err << "\n";
  }

 private:
  std::unique_ptr<TOutput> output_;
  TPatchFileWriter writer_;
  TConsole& console_;
  int64_t written_ = 0;
  int64_t leftOut_ = 0;
};

}  // namespace

int RunExport(const TExportOptions& options, TConsole& console) {
  TTableReader table(options.Table);
  table.Check();
  // With 0 entries, last is -1 and the loop never runs. A range's Last is clamped: 5..1000 on a
  // table of 100 entries exports entries 5 to 99.
  int32_t first = 0, last = table.Count() - 1;
  if (options.Range) {
    first = options.Range->First;
    last = std::min(last, options.Range->Last);
  }
  TPatchMaker maker(options.Output, options.Utf8, console);
  for (int32_t n = first; n <= last; ++n) {
    // An empty text needs no entry: patching leaves it empty.
    const std::string_view text = table.Text(n);
    // Skipping empty texts here also keeps them out of the EmptyText warnings that Add would
    // print.
    if (!text.empty()) maker.Add(n, text);
  }
  maker.Finish(options.Output);
  return 0;
}

int RunDiff(const TDiffOptions& options, TConsole& console) {
  TTableReader oldTable(options.OldTable);
  oldTable.Check();
  TTableReader newTable(options.NewTable);
  newTable.Check();
  // Only entries that both tables have are compared. For example, with 100 old and 120 new
  // entries, common is 100, and the note below names entries 100 to 119.
  const int32_t common = std::min(oldTable.Count(), newTable.Count());
  TPatchMaker maker(options.Output, options.Utf8, console);
  for (int32_t n = 0; n < common; ++n) {
    const std::string_view text = newTable.Text(n);
    // The comparison is bytewise. An entry goes into the patch only where the texts differ, and it
    // carries the new table's text.
    if (text != oldTable.Text(n)) maker.Add(n, text);
  }
  maker.Finish(options.Output);
  // The notes are printed after Finish, so they follow the summary on err. The exit status is 0
  // either way.
  if (newTable.Count() > common)
    console.err << "tlktool: note: entries " << common << " to " << newTable.Count() - 1 << " of "
                << codepage::Cp1250ToUtf8(options.NewTable) << " are beyond the " << common << " entries of "
                << codepage::Cp1250ToUtf8(options.OldTable) << ": a patch never adds entries\n";
  if (oldTable.Count() > common)
    console.err << "tlktool: note: entries " << common << " to " << oldTable.Count() - 1 << " of "
                << codepage::Cp1250ToUtf8(options.OldTable) << " are beyond the " << common << " entries of "
                << codepage::Cp1250ToUtf8(options.NewTable) << ": a patch keeps them\n";
  return 0;
}

}  // namespace tlktool
