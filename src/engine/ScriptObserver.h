#pragma once
// Lets a tool watch a script run: each line before it runs, and each failure
// a command ignores by design (RM of a missing file, say). Nobody listens in a
// normal run: the form then hands out an observer that does nothing. Texts are
// Windows-1250.

#include <string>

class TScriptObserver {
 public:
  virtual ~TScriptObserver() = default;

  virtual void SectionEntered(const std::string& /*name*/) {}
  // Before a line of the section runs; line numbers count from 1.
  virtual void LineStarting(const std::string& /*section*/, int /*line*/, const std::string& /*text*/) {}
  // The section ran to its end (not after an error or a QUIT).
  virtual void SectionLeft(const std::string& /*name*/) {}
  // A command went on after a failure: what failed and why.
  virtual void FailureIgnored(const std::string& /*what*/) {}

  // Whether anyone listens: worth building a text that only a listener reads.
  bool Watching() const { return this != &Nobody(); }

  // The observer of a run nobody watches.
  static TScriptObserver& Nobody() {
    static TScriptObserver nobody;
    return nobody;
  }
};
