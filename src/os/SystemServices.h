#pragma once
// The services whose effects reach beyond the add-on's files: the registry
// and the desktop shell. Commands reach them only through this interface, so
// that their tests run on in-memory fakes and never change the machine's
// registry or start its programs.

#include <memory>
#include <string>

#include "os/Registry.h"
#include "os/Shell.h"

class TSystemServices {
 public:
  virtual ~TSystemServices() = default;
  // A registry for one command, on HKEY_CURRENT_USER with no key open.
  virtual std::unique_ptr<TRegistry> OpenRegistry() = 0;
  // The shell's open action (shell::ShellOpen).
  virtual int ShellOpen(const std::string& file, const std::string& parameters) = 0;
};

// The system's own registry and shell.
class TRealSystemServices : public TSystemServices {
 public:
  std::unique_ptr<TRegistry> OpenRegistry() override { return OpenSystemRegistry(); }
  int ShellOpen(const std::string& file, const std::string& parameters) override {
    return shell::ShellOpen(file, parameters);
  }
};
