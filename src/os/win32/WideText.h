#pragma once
// The edge between the program's Windows-1250 texts and the system's UTF-16:
// every name and text handed to a wide-character Win32 function goes through
// here, so Czech names work whatever code page the system runs with.

#include <string>
#include <string_view>

#include "base/CodePage.h"

namespace win32 {

// Windows-1250 bytes as UTF-16 and back, by the code page's one rule
// (base/CodePage.h): every byte has a character; a character the code page
// lacks becomes "?".
inline std::wstring Widen(std::string_view cp1250) { return codepage::Cp1250ToWide(cp1250); }
inline std::string Narrow(std::wstring_view wide) { return codepage::WideToCp1250(wide); }
// A script's file name for the system: "/" becomes "\".
std::wstring WidePath(std::string_view cp1250Path);

std::string Utf8FromWide(std::wstring_view wide);
std::wstring WideFromUtf8(std::string_view utf8);

// The code of the I/O error for a Windows error (GetLastError()): the code
// itself, except that a full disk has the run-time library's code 101, and
// that a number with a text of its own in the I/O error table that means
// something else on Windows becomes the general failure, 31.
int IoErrorCode(unsigned long winError);

}  // namespace win32
