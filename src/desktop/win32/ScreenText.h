#pragma once
// Texts between the program's Windows-1250 bytes and the UTF-16 of the
// wide-character Win32 functions, so Czech shows right whatever the system's
// code page is.

#include <string>
#include <string_view>

namespace win32ui {

// Every Windows-1250 byte has a character, and each fits one UTF-16 unit.
std::wstring Widen(std::string_view cp1250);
// A character Windows-1250 lacks becomes "?".
std::string Narrow(std::wstring_view wide);

}  // namespace win32ui
