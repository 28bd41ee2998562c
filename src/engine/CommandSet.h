#pragma once
// The commands a parser runs. The interpreter itself knows no command word:
// the layer above it supplies the words and what they do, so the engine needs
// nothing of the window the commands act on.

#include <functional>
#include <string>

class TCommandParser;

class TCommandSet {
 public:
  virtual ~TCommandSet() = default;
  // Runs the command word (in upper case) with the rest of its line for the
  // parser. False when the word names no command.
  virtual bool Run(TCommandParser& parser, const std::string& word, const std::string& rest) = 0;
  // Runs an outermost section run (a button's section, Init): the commands
  // may act on an error that ends it before it goes on (the install journal
  // undoes the section's changes). By default it just runs.
  virtual void RunOutermostSection(const std::function<void()>& run) { run(); }
};
