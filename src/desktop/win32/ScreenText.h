#pragma once
// Texts between the program's Windows-1250 bytes and the UTF-16 of the
// wide-character Win32 functions, so Czech shows right whatever the system's
// code page is. The rule is the code page's own (base/CodePage.h), the same
// the file layer hands names to the system with.

#include <string>
#include <string_view>

#include "base/CodePage.h"

namespace win32ui {

// Every Windows-1250 byte has a character, and each fits one UTF-16 unit.
inline std::wstring Widen(std::string_view cp1250) { return codepage::Cp1250ToWide(cp1250); }
// A character Windows-1250 lacks becomes "?".
inline std::string Narrow(std::wstring_view wide) { return codepage::WideToCp1250(wide); }

}  // namespace win32ui
