/*
 * Finds the running program's folder by reading /proc/self/exe, cutting off the file name and
 * converting the UTF-8 path to code page 1250.
 */
#include "os/ProgramFile.h"

#include <unistd.h>

#include <vector>

#include "base/CodePage.h"

namespace osys {

std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // A link text that fills the whole buffer may have been cut short.
  if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return "";
  std::string path(buffer.data(), static_cast<size_t>(length));
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  // Native names are UTF-8; the root folder keeps its "/".
  return codepage::Utf8ToCp1250(path.substr(0, slash == 0 ? 1 : slash));
}

}  // namespace osys
