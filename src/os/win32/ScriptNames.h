#pragma once
// Names from the system as the scripts' Windows-1250 names, exact or short.

#include <string>
#include <string_view>

namespace win32 {

// True when Windows-1250 has every character of the text.
bool FitsCodePage(std::wstring_view wide);

// One component of a name in the folder (its full name, ending in "\" or
// empty): the component itself when it fits the code page, else its short 8.3
// name. Raises a ScriptError naming the folder when there is no short name.
std::string ShortComponent(const std::wstring& folder, std::wstring_view name);

// A whole name, component by component as ShortComponent does.
std::string ScriptPath(std::wstring_view wide);

}  // namespace win32
