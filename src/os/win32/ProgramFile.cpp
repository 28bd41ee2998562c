#include "os/ProgramFile.h"

#include <windows.h>

#include <vector>

#include "os/win32/ScriptNames.h"

namespace osys {

std::string ProgramFolder() {
  std::vector<wchar_t> buffer(32768);
  DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return "";
  std::wstring path(buffer.data(), length);
  size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return "";
  // "C:\" keeps its separator; any other folder drops it. A temporary folder
  // under a user name in Cyrillic comes by its short name.
  return win32::ScriptPath(path.substr(0, cut > 0 && path[cut - 1] == L':' ? cut + 1 : cut));
}

}  // namespace osys
