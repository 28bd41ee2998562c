/*
 * Splits a command line into arguments by the Windows rules: only blanks and tabs separate, and
 * only outside quotes; a quote left open runs to the end of the line.
 */
#include "os/Shell.h"

namespace shell {

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = line.size();
  auto isSeparator = [](char c) { return c == ' ' || c == '\t'; };
  for (;;) {
    while (i < n && isSeparator(line[i])) ++i;
    if (i == n) return args;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !isSeparator(line[i]))) {
      char c = line[i];
      if (c == '\\') {
        size_t count = 0;
        while (i < n && line[i] == '\\') ++count, ++i;
        // Before a quote, each pair of backslashes gives one backslash, and an odd one left over
        // makes the quote literal; three backslashes and a quote give one backslash and a quote.
        if (i < n && line[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(count, '\\');
        }
      } else if (c == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += c;
        ++i;
      }
    }
    args.push_back(std::move(arg));
  }
}

}  // namespace shell
