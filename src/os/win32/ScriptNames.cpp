// Names the system gives the program (dialog answers, the program's own
// folder, search results) as the scripts' Windows-1250 names. A name with
// letters the code page lacks is never narrowed with "?" in their place (that
// is another name, and a wildcard): each such component takes its short 8.3
// form, plain ASCII for the same file, where the volume keeps one.

#include "os/win32/ScriptNames.h"

#include <windows.h>

#include "base/ScriptError.h"
#include "os/FileRefusals.h"
#include "os/FileSystem.h"
#include "os/win32/Handle.h"
#include "os/win32/WideText.h"

namespace win32 {

bool FitsCodePage(std::wstring_view wide) {
  for (size_t i = 0; i < wide.size(); ++i) {
    wchar_t c = wide[i];
    if (c < 0x80) continue;
    std::string one = Narrow(wide.substr(i, 1));
    if (one == "?") return false;
  }
  return true;
}

std::string ShortComponent(const std::wstring& folder, std::wstring_view name) {
  if (FitsCodePage(name)) return Narrow(name);
  WIN32_FIND_DATAW data;
  std::wstring full = folder + std::wstring(name);
  // A name the system gave has no wildcards; a lone "?" in it would match others.
  if (full.find_first_of(L"*?") == std::wstring::npos) {
    TFindHandle find(::FindFirstFileExW(full.c_str(), FindExInfoStandard, &data, FindExSearchNameMatch, nullptr, 0));
    if (find.valid()) {
      std::wstring alternate = data.cAlternateFileName;
      if (!alternate.empty() && FitsCodePage(alternate)) return Narrow(alternate);
    }
  }
  throw ScriptError(fsys::UnwritableNameText(Narrow(full)));
}

std::string ScriptPath(std::wstring_view wide) {
  if (FitsCodePage(wide)) return Narrow(wide);
  std::string script;
  std::wstring walked;
  size_t start = 0;
  for (;;) {
    size_t cut = wide.find_first_of(L"\\/", start);
    std::wstring_view component = wide.substr(start, cut == std::wstring_view::npos ? cut : cut - start);
    script += ShortComponent(walked, component);
    walked += component;
    if (cut == std::wstring_view::npos) break;
    script += '\\';
    walked += L'\\';
    start = cut + 1;
  }
  return script;
}

}  // namespace win32

namespace fsys {

std::string ScriptNameOfNative(std::string_view native) { return win32::ScriptPath(win32::WideFromUtf8(native)); }

}  // namespace fsys
