#pragma once
// setup-console --trace: an event before each script line runs (its section,
// number, text as written and, where it holds references, as expanded), a
// "warning" event for each failure a command ignores, and the line a message
// or an error came from.

#include <string>
#include <utility>
#include <vector>

#include "engine/ScriptObserver.h"
#include "desktop/console/ConsoleDesktop.h"

class TConsoleTrace : public TScriptObserver {
 public:
  explicit TConsoleTrace(TConsoleOutput& output) : output_(output) {}

  void SectionEntered(const std::string& name) override;
  void LineStarting(const std::string& section, int line, const std::string& text) override;
  void SectionLeft(const std::string& name) override;
  void FailureIgnored(const std::string& what) override;

  // The section and line now running: the innermost one, or the one that
  // failed after an error. Empty when no script line is running.
  std::vector<std::pair<std::string, std::string>> PositionFields() const;
  // A new window event (start-up, a click) starts with no line running.
  void Forget() { running_.clear(); }

 private:
  struct TPosition {
    std::string section;
    int line = 0;
  };
  TConsoleOutput& output_;
  std::vector<TPosition> running_;  // one per section level
};
