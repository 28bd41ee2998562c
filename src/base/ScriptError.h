#pragma once
// The one way the system's own code reports failure: a raised error that
// carries its message text (8-bit, in Windows-1250).

#include <stdexcept>
#include <string>

class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& message) : std::runtime_error(message), message_(message) {}
  const std::string& Message() const { return message_; }

 private:
  // what() stops at an embedded NUL; this copy keeps the whole text.
  std::string message_;
};

// QUIT asks for the orderly exit. It is not an error: it passes through every
// section run unwrapped and is caught only by the front end, which ends the
// program with exit code 0.
struct QuitRequest {};
