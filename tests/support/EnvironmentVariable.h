/*
 * The constructor saves the old value, and the destructor writes it back or removes the variable,
 * however the test changed it in between.
 */
#pragma once
// Sets an environment variable for one test and puts the old value back.

#include <stdlib.h>

#include <optional>
#include <string>

class TEnvironmentVariable {
 public:
  explicit TEnvironmentVariable(const char* name) : name_(name) {
    // An unset variable leaves old_ empty, so the destructor unsets it rather than setting it to
    // an empty string.
    if (const char* v = ::getenv(name)) old_ = v;
  }
  ~TEnvironmentVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  TEnvironmentVariable(const TEnvironmentVariable&) = delete;
  TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

  // The change lasts only until the destructor restores the saved value.
  void Set(const std::string& value) { ::setenv(name_, value.c_str(), 1); }
  void Unset() { ::unsetenv(name_); }
  const std::optional<std::string>& Old() const { return old_; }

 private:
  const char* name_;
  std::optional<std::string> old_;
};
