/*
 * Parses tlktool's command line and runs one of five subcommands. RunCommandLine answers the
 * general help, finds the subcommand by the first word, and answers --help or -h found before
 * "--". It then splits the remaining words with TArguments, using that subcommand's lists of value
 * options and flags. Each subcommand function fills its options struct, converting file names and
 * replacement texts from UTF-8 to Windows-1250, and calls its Run function. TUsageError ends with
 * status 2; ScriptError and allocation failure end with status 1.
 */
#include "tlktool/CommandLine.h"

#include <charconv>
#include <functional>
#include <new>

#include "base/ScriptError.h"
#include "base/Text.h"
#include "base/CodePage.h"

namespace tlktool {

namespace {

// Printed to standard output with status 0 for --help, -h or a bare help.
const char kUsage[] =
    "Usage: tlktool COMMAND [ARGUMENTS]\n"
    "\n"
    "Looks into talk tables (TLK V3.0) and makes and applies the patch files\n"
    "that the installer's PATCH2TLK command reads.\n"
    "\n"
    "Commands:\n"
    "  info TABLE                      header, counts and problems of a table\n"
    "  show TABLE N[-M]...             entries with their fields and texts\n"
    "  export TABLE                    a patch of every text of a table\n"
    "  diff OLD NEW                    a patch that turns OLD's texts into NEW's\n"
    "  patch PATCH SOURCE TARGET       writes a table as PATCH2TLK does\n"
    "\n"
    "tlktool COMMAND --help describes a command; tlktool --version says the\n"
    "version and the libraries built in. Exit status: 0 done, 1 failed,\n"
    "2 a bad command line.\n";

const char kInfoHelp[] =
    "Usage: tlktool info TABLE\n"
    "\n"
    "Prints the header fields, the size of the texts, how many entries have a\n"
    "sound name and how many have each flags value, and every problem that\n"
    "makes the installer refuse the table (in its own words; the first one is\n"
    "the error PATCH2TLK gives). Exit status 1 when there is a problem.\n";

const char kShowHelp[] =
    "Usage: tlktool show [--json] TABLE N[-M]...\n"
    "\n"
    "Prints the entries numbered N (or N to M), one line each: number, flags,\n"
    "sound name, volume and pitch variance and text, texts in double quotes with\n"
    "\\n, \\r, \\t, \\\", \\\\ and \\xHH for other control characters.\n"
    "\n"
    "  --json   a JSON array of objects with number, flags, sound, volume,\n"
    "           pitch and text\n";

const char kExportHelp[] =
    "Usage: tlktool export TABLE [-o PATCH] [--range N-M] [--utf8]\n"
    "\n"
    "Writes a patch file with one entry for each non-empty text of TABLE, so\n"
    "that patching TABLE with it changes no text. Texts that a patch file\n"
    "cannot carry exactly (a line beginning with '>', leading empty lines, a\n"
    "NUL byte, a CR without LF) are left out and listed as warnings.\n"
    "\n"
    "  -o PATCH       write to this file (default: standard output); it is\n"
    "                 replaced only once complete\n"
    "  --range N-M    only entries N to M\n"
    "  --utf8         UTF-8 with a byte-order mark instead of Windows-1250\n";

const char kDiffHelp[] =
    "Usage: tlktool diff OLD NEW [-o PATCH] [--utf8]\n"
    "\n"
    "Writes a patch file of the entries whose texts differ between OLD and NEW,\n"
    "so that patching OLD with it gives NEW's texts. Entries that only one of\n"
    "the tables has are reported (a patch never adds entries). Texts that a\n"
    "patch file cannot carry exactly (a line beginning with '>', leading empty\n"
    "lines, a NUL byte, a CR without LF, an emptied text) are left out and\n"
    "listed as warnings.\n"
    "\n"
    "  -o PATCH       write to this file (default: standard output); it is\n"
    "                 replaced only once complete\n"
    "  --utf8         UTF-8 with a byte-order mark instead of Windows-1250\n";

// The options named here must match the patch row of Subcommands, which decides which words take a
// value.
const char kPatchHelp[] =
    "Usage: tlktool patch PATCH SOURCE TARGET [options]\n"
    "\n"
    "Writes TARGET from SOURCE with the texts of PATCH, byte for byte as the\n"
    "installer's PATCH2TLK command does. TARGET is replaced only once complete\n"
    "and must not be SOURCE.\n"
    "\n"
    "  --style BG1|BG2        BG1 (default): CR LF line breaks, no token marking;\n"
    "                         BG2: LF line breaks, texts with '<' get flags 7\n"
    "  --enter 0|1|2|3        line breaks CR LF, CR, LF or a blank, whatever the style\n"
    "  --strref               \"N: \" in front of every patched text\n"
    "  --replace FROM=TO      replaces FROM by TO in patched texts, letter case\n"
    "                         ignored; repeatable, applied in order\n"
    "  --progress-points N    prints the progress a script's _PROGRESS would make\n"
    "                         (N div 100 per update)\n";

// A command line that cannot run: its message, shown with a hint.
struct TUsageError {
  // Thrown while parsing or filling options, and caught in RunCommandLine, which adds the
  // subcommand's help hint and returns 2.
  std::string Message;
};

// The words of a subcommand: options (with their values) and the rest.
class TArguments {
 public:
  // One pass over the words. A word shorter than two characters or not starting with '-' is
  // positional, so "-" alone is a positional word. After "--" every word is positional. Options
  // keep their order and duplicates, and the lookups below decide which one counts.
  TArguments(std::vector<std::string> words, std::vector<std::string> valueOptions, std::vector<std::string> flags)
      : valueOptions_(std::move(valueOptions)), flags_(std::move(flags)) {
    bool optionsEnd = false;
    for (size_t i = 0; i < words.size(); ++i) {
      std::string word = words[i];
      if (optionsEnd || word.size() < 2 || word[0] != '-') {
        positional_.push_back(word);
        continue;
      }
      if (word == "--") {
        optionsEnd = true;
        continue;
      }
      std::string value;
      bool hasValue = false;
      // Only long options take an attached value: "--range=3-7" splits into "--range" and "3-7".
      // "-o=x" stays whole and is refused as unknown.
      if (size_t eq = word.find('='); word.starts_with("--") && eq != std::string::npos) {
        value = word.substr(eq + 1);
        word.resize(eq);
        hasValue = true;
      }
      // A flag given a value, e.g. "--json=1", is not a value option, so it is refused as unknown.
      if (Contains(flags_, word) && !hasValue) {
        options_.emplace_back(word, "");
      } else if (Contains(valueOptions_, word)) {
        if (!hasValue) {
          // A value option as the last word has nothing to take. Otherwise the next word becomes
          // the value, even when it starts with '-' or is "--".
          if (++i == words.size()) throw TUsageError{word + " needs a value"};
          value = words[i];
        }
        options_.emplace_back(word, value);
      } else {
        throw TUsageError{"unknown option " + word};
      }
    }
  }

  bool Has(const std::string& option) const {
    for (const auto& [name, value] : options_)
      if (name == option) return true;
    return false;
  }
  // The last value given, or none.
  std::optional<std::string> Value(const std::string& option) const {
    // For "-o a -o b" the result is "b".
    std::optional<std::string> found;
    for (const auto& [name, value] : options_)
      if (name == option) found = value;
    return found;
  }
  // Every value in command-line order, which --replace relies on.
  std::vector<std::string> Values(const std::string& option) const {
    std::vector<std::string> found;
    for (const auto& [name, value] : options_)
      if (name == option) found.push_back(value);
    return found;
  }
  // The positional words, exactly count of them (at least count with orMore).
  const std::vector<std::string>& Positional(size_t count, bool orMore = false) const {
    // Callers index the returned list after this check. With orMore, show accepts any number of
    // ranges after the table.
    if (positional_.size() < count) throw TUsageError{"missing arguments"};
    if (!orMore && positional_.size() > count) throw TUsageError{"too many arguments: " + positional_[count]};
    return positional_;
  }

 private:
  static bool Contains(const std::vector<std::string>& list, const std::string& word) {
    for (const std::string& w : list)
      if (w == word) return true;
    return false;
  }
  std::vector<std::string> valueOptions_;
  std::vector<std::string> flags_;
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<std::string> positional_;
};

// Names given on the command line (UTF-8) as the program's file names.
std::string FileName(const std::string& word) { return codepage::Utf8ToCp1250(word); }

// Accepts only a whole non-negative decimal. An empty word, "3x", "-1" or a number beyond int32
// range is a usage error.
int32_t EntryNumber(std::string_view word, const std::string& what) {
  int32_t value = -1;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < 0)
    throw TUsageError{"bad entry number in " + what};
  return value;
}

// Splits at the first dash. "5" gives 5 to 5, "5-9" gives 5 to 9. "9-5" is an empty range, and
// "5-" fails on the empty second number.
TEntryRange EntryRange(const std::string& word) {
  size_t dash = word.find('-');
  TEntryRange range;
  range.First = EntryNumber(std::string_view(word).substr(0, dash), word);
  range.Last = dash == std::string::npos ? range.First : EntryNumber(std::string_view(word).substr(dash + 1), word);
  if (range.Last < range.First) throw TUsageError{"empty range " + word};
  return range;
}

int Info(const TArguments& args, TConsole& console) {
  TInfoOptions options;
  options.Table = FileName(args.Positional(1)[0]);
  return RunInfo(options, console);
}

int Show(const TArguments& args, TConsole& console) {
  const std::vector<std::string>& words = args.Positional(2, true);
  TShowOptions options;
  options.Table = FileName(words[0]);
  for (size_t i = 1; i < words.size(); ++i) options.Ranges.push_back(EntryRange(words[i]));
  options.Json = args.Has("--json");
  return RunShow(options, console);
}

int Export(const TArguments& args, TConsole& console) {
  TExportOptions options;
  options.Table = FileName(args.Positional(1)[0]);
  // An absent -o leaves the name empty; the help text promises standard output for that case.
  options.Output = FileName(args.Value("-o").value_or(""));
  if (auto range = args.Value("--range")) options.Range = EntryRange(*range);
  options.Utf8 = args.Has("--utf8");
  return RunExport(options, console);
}

int Diff(const TArguments& args, TConsole& console) {
  const std::vector<std::string>& words = args.Positional(2);
  TDiffOptions options;
  options.OldTable = FileName(words[0]);
  options.NewTable = FileName(words[1]);
  options.Output = FileName(args.Value("-o").value_or(""));
  options.Utf8 = args.Has("--utf8");
  return RunDiff(options, console);
}

int Patch(const TArguments& args, TConsole& console) {
  const std::vector<std::string>& words = args.Positional(3);
  TPatchOptions options;
  options.Patch = FileName(words[0]);
  options.Source = FileName(words[1]);
  options.Target = FileName(words[2]);
  if (auto style = args.Value("--style")) {
    // Case is ignored, so "bg2" is accepted. BG2 sets MarkTokensAndLf; BG1 clears it.
    const std::string upper = text::UpperAscii(*style);
    if (upper != "BG1" && upper != "BG2") throw TUsageError{"--style takes BG1 or BG2, not " + *style};
    options.MarkTokensAndLf = upper == "BG2";
  }
  if (auto enter = args.Value("--enter")) {
    // Exactly one digit, 0 to 3, which becomes the line-break mode by plain cast. E.g. "2" gives
    // mode 2, LF in the help's list.
    if (enter->size() != 1 || (*enter)[0] < '0' || (*enter)[0] > '3')
      throw TUsageError{"--enter takes 0, 1, 2 or 3, not " + *enter};
    options.Enter = static_cast<TLineBreakMode>((*enter)[0] - '0');
  }
  options.StrRef = args.Has("--strref");
  for (const std::string& pair : args.Values("--replace")) {
    // Splits at the first '=', so "a=b=c" replaces "a" by "b=c". Both sides are converted to
    // Windows-1250 before use.
    size_t eq = pair.find('=');
    if (eq == std::string::npos) throw TUsageError{"--replace takes FROM=TO, not " + pair};
    options.Replacements.emplace_back(codepage::Utf8ToCp1250(pair.substr(0, eq)), codepage::Utf8ToCp1250(pair.substr(eq + 1)));
  }
  if (auto points = args.Value("--progress-points")) {
    int32_t value = 0;
    // Any text TryStrToInt refuses is a usage error, not a run failure.
    if (!text::TryStrToInt(*points, value)) throw TUsageError{"--progress-points takes a number, not " + *points};
    options.ProgressPoints = value;
  }
  return RunPatch(options, console);
}

// One row per subcommand. TArguments refuses any other word starting with '-' before "--".
struct TSubcommand {
  const char* Name;
  const char* Help;
  std::vector<std::string> ValueOptions;
  std::vector<std::string> Flags;
  int (*Run)(const TArguments&, TConsole&);
};

// Built once, on first use, and shared by help lookup and dispatch.
const std::vector<TSubcommand>& Subcommands() {
  static const std::vector<TSubcommand> table = {
      {"info", kInfoHelp, {}, {}, Info},
      {"show", kShowHelp, {}, {"--json"}, Show},
      {"export", kExportHelp, {"-o", "--range"}, {"--utf8"}, Export},
      {"diff", kDiffHelp, {"-o"}, {"--utf8"}, Diff},
      {"patch", kPatchHelp, {"--style", "--enter", "--replace", "--progress-points"}, {"--strref"}, Patch},
  };
  return table;
}

// Looks only before "--", so a table named "--help" can follow it. A help word before it wins even
// as an option's value, e.g. "export t -o --help" prints the help.
bool AsksForHelp(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word == "--") return false;
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

// Without a command the hint reads "(see tlktool --help)"; with one, "(see tlktool show --help)".
int UsageError(const std::string& message, const char* command, TConsole& console) {
  console.err << "tlktool: " << message << "\n(see tlktool " << (command ? std::string(command) + " " : "")
              << "--help)\n";
  return 2;
}

}  // namespace

// A message of the form "File: NAME\rTEXT" becomes "NAME: TEXT"; the 6 skips "File: ". Without a
// CR the message stays as it is. The result is converted from Windows-1250 to UTF-8.
std::string TerminalMessage(const std::string& message) {
  std::string line = message;
  if (line.starts_with("File: ")) {
    size_t cr = line.find('\r');
    if (cr != std::string::npos) line = line.substr(6, cr - 6) + ": " + line.substr(cr + 1);
  }
  return codepage::Cp1250ToUtf8(line);
}

// args holds no program name: args[0] is the command.
int RunCommandLine(const std::vector<std::string>& args, TConsole& console) {
  if (args.empty()) return UsageError("no command", nullptr, console);
  // "help NAME" prints that subcommand's text. "--help", "-h" or a bare "help" prints the general
  // usage, and any words after "--help" or "-h" are ignored.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    if (args[0] == "help" && args.size() > 1) {
      for (const TSubcommand& command : Subcommands())
        if (args[1] == command.Name) {
          console.out << command.Help;
          return 0;
        }
      return UsageError("unknown command " + args[1], nullptr, console);
    }
    console.out << kUsage;
    return 0;
  }
  for (const TSubcommand& command : Subcommands()) {
    if (args[0] != command.Name) continue;
    const std::vector<std::string> words(args.begin() + 1, args.end());
    if (AsksForHelp(words)) {
      console.out << command.Help;
      return 0;
    }
    // Only usage errors, ScriptError and allocation failure are caught here; any other exception
    // reaches the caller.
    try {
      TArguments arguments(words, command.ValueOptions, command.Flags);
      return command.Run(arguments, console);
    } catch (const TUsageError& e) {
      return UsageError(e.Message, command.Name, console);
    } catch (const ScriptError& e) {
      console.err << "tlktool: " << TerminalMessage(e.Message()) << "\n";
      return 1;
    } catch (const std::bad_alloc&) {
      // Allocation failure ends with status 1, like a failed run.
      console.err << "tlktool: out of memory\n";
      return 1;
    }
  }
  return UsageError("unknown command " + args[0], nullptr, console);
}

}  // namespace tlktool
