#pragma once
// The desktop shell's "open" action: start a program, or open a document or
// folder with the program the desktop associates with it, without waiting.

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Results of the open action, numbered as the Windows shell numbers them.
// Any value above kLastError means the request was accepted.
enum ShellResult : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kOutOfMemory = 8,
  kBadFormat = 11,
  kSharingViolation = 26,
  kAssociationIncomplete = 27,
  kDdeTimeout = 28,
  kDdeFail = 29,
  kDdeBusy = 30,
  kNoAssociation = 31,
  kLibraryNotFound = 32,
  kLastError = 32,
  kAccepted = 33,
};

// Opens the file (a Windows-1250 script name) with the parameters (one Windows-1250 command
// line, split by SplitCommandLine). The started program begins in the current
// directory. Returns as soon as the start is accepted or refused.
int ShellOpen(const std::string& cp1250File, const std::string& cp1250Parameters);

// Cuts a command line into arguments by the Windows rules: blanks and tabs
// separate; double quotes group and are removed; inside quotes "" is one
// quote; 2n backslashes before a quote give n backslashes and the quote
// groups, 2n+1 give n backslashes and a literal quote; other backslashes are
// literal.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace shell
