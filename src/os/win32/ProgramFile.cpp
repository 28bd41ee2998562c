#include "os/ProgramFile.h"

#include <windows.h>

#include <vector>

namespace osys {

std::string ProgramFolder() {
  std::vector<wchar_t> buffer(32768);
  DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return "";
  std::wstring path(buffer.data(), length);
  size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return "";
  // "C:\" keeps its separator; any other folder drops it.
  std::wstring folder = path.substr(0, cut > 0 && path[cut - 1] == L':' ? cut + 1 : cut);
  int size = ::WideCharToMultiByte(1250, 0, folder.data(), static_cast<int>(folder.size()), nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(1250, 0, folder.data(), static_cast<int>(folder.size()), ansi.data(), size, nullptr, nullptr);
  return ansi;
}

}  // namespace osys
