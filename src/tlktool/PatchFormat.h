#pragma once
// Writing patch files: one ">N" header line per entry, its text's lines
// below it, every line ended by CR LF. The patch loader reads such a file
// back into the same texts, except for the texts CarryProblem names.

#include <cstdint>
#include <string>
#include <string_view>

#include "tlktool/Output.h"

namespace tlktool {

// Why a text cannot travel in a patch file unchanged.
enum class TCarryProblem {
  None,
  HeaderLine,         // a line begins with ">": it would open an entry
  LeadingEmptyLines,  // the loader drops them (an all-empty text is not stored at all)
  NulByte,            // a NUL ends the patch file
  LoneCr,             // read back as a line break
  EmptyText,          // an entry without text is not stored, so no patch empties a text
};

TCarryProblem CarryProblem(std::string_view text);
// The problem in words, for warnings.
const char* CarryProblemText(TCarryProblem problem);

// Writes entries to an output as Windows-1250 bytes, or as UTF-8 after a
// byte-order mark.
class TPatchFileWriter {
 public:
  TPatchFileWriter(TOutput& output, bool utf8);
  // Adds an entry whose text has no CarryProblem. Line breaks of the text
  // (CR LF or LF) are written as CR LF.
  void AddEntry(int32_t number, std::string_view text);

 private:
  void Put(std::string_view bytes);
  TOutput& output_;
  bool utf8_;
  std::string line_;  // scratch space
};

}  // namespace tlktool
