#pragma once
// The version the programs report with --version, and the libraries of other
// projects each one carries inside: its build names them (SETUP_LINKED_LIBRARIES,
// from cmake/LinkedLibraries.cmake, checked against what the linker put in);
// THIRD-PARTY-NOTICES.txt beside the programs holds their notices.

#include <string>
#include <string_view>

inline constexpr char kProgramVersion[] = "0.9.0";

#ifdef SETUP_LINKED_LIBRARIES
// What --version prints: "PROGRAM VERSION", then the line naming the
// libraries built in. Each line ends in "\n".
inline std::string ProgramVersionText(std::string_view program) {
  std::string text(program);
  text += ' ';
  text += kProgramVersion;
  text += "\nBuilt with: " SETUP_LINKED_LIBRARIES " (see THIRD-PARTY-NOTICES.txt)\n";
  return text;
}
#endif
