// Text files of any bytes: reading them either raises the one script error
// or gives Windows-1250 text; text kept as Windows-1250 is the input itself,
// and converted text read back from its own UTF-8 form is unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/ScriptError.h"
#include "base/TextEncoding.h"
#include "base/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  TDecodedText decoded;
  try {
    decoded = DecodeTextFile(input, "fuzz.txt");
  } catch (const ScriptError&) {
    return 0;
  }
  if (decoded.Encoding == TTextEncoding::Cp1250 && decoded.Text != input) std::abort();
  if (decoded.Text.find('\0') == std::string::npos) {
    TDecodedText again = DecodeTextFile("\xEF\xBB\xBF" + codepage::Cp1250ToUtf8(decoded.Text), "again.txt");
    if (again.Text != decoded.Text) std::abort();
  }
  return 0;
}
