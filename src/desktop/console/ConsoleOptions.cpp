/*
 * Walks the words once from args[1], setting flags and collecting values. An option that needs a
 * value takes the next word whatever it looks like, so "--click --help" clicks "--help". Help,
 * version and the first mistake return at once, leaving later words unread. Values and positional
 * words are converted from UTF-8 to Windows-1250, while the undo journal is kept as given.
 */
#include "desktop/console/ConsoleOptions.h"

#include "base/CodePage.h"

TConsoleOptions ParseConsoleOptions(const std::vector<std::string>& args) {
  TConsoleOptions options;
  const size_t count = args.size();
  for (size_t i = 1; i < count; ++i) {
    std::string arg = args[i];
    // Taking a value moves i onto it, so the loop's ++i goes to the word after it. At the last
    // word, nullptr is returned and i does not move.
    auto value = [&]() -> const std::string* { return i + 1 < count ? &args[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    } else if (arg == "--version") {
      options.version = true;
      return options;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--undo") {
      const std::string* journal = value();
      if (!journal) {
        options.error = "--undo needs a journal";
        return options;
      }
      options.undoJournal = *journal;
    } else if (arg == "--force") {
      options.undo.force = true;
    } else if (arg == "--trust") {
      options.undo.trustOthers = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--answer" || arg == "--click") {
      const std::string* v = value();
      if (!v) {
        options.error = arg + " needs a value";
        return options;
      }
      // Command-line texts are UTF-8; the engine speaks Windows-1250.
      (arg == "--answer" ? options.answers.push_back(codepage::Utf8ToCp1250(*v))
                         : options.clicks.push_back(codepage::Utf8ToCp1250(*v)));
    } else if (arg.rfind("--answer=", 0) == 0) {
      options.answers.push_back(codepage::Utf8ToCp1250(arg.substr(9)));
    } else if (arg.rfind("--click=", 0) == 0) {
      options.clicks.push_back(codepage::Utf8ToCp1250(arg.substr(8)));
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      options.error = "unknown option " + arg;
      return options;
    } else {
      // "--" makes only the next word positional, even if it starts with '-'; a "--" at the end is
      // itself kept as positional.
      if (arg == "--" && i + 1 < count) arg = args[++i];
      options.positional.push_back(codepage::Utf8ToCp1250(arg));
    }
  }
  // Checked after the loop, so the order on the line does not matter: "--force --undo j.log" is
  // accepted.
  if (options.undo.force && !options.undoJournal) options.error = "--force goes with --undo";
  if (options.undo.trustOthers && !options.undoJournal) options.error = "--trust goes with --undo";
  return options;
}
