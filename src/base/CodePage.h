#pragma once
// The Windows-1250 code page: 8-bit text inside the program, UTF-8 or UTF-16
// at the edges (screen, terminal, file names handed to the operating system).

#include <cwchar>
#include <string>
#include <string_view>

namespace codepage {

unsigned char ToUpper(unsigned char c);
unsigned char ToLower(unsigned char c);
char32_t ToCodePoint(unsigned char c);

std::string Cp1250ToUtf8(std::string_view cp1250);
// Characters the code page cannot hold become "?".
std::string Utf8ToCp1250(std::string_view utf8);

// The same edge for UTF-16, the system's text on Windows (both the file
// layer and the windows use it). Every byte is one UTF-16 unit; on the way
// back, a character the code page lacks becomes one "?", whether it is one
// unit, a surrogate pair or a lone surrogate.
std::u16string Cp1250ToUtf16(std::string_view cp1250);
std::string Utf16ToCp1250(std::u16string_view utf16);
#if WCHAR_MAX == 0xFFFF
// Where a wide character is one UTF-16 unit (Windows), the same for wide texts.
std::wstring Cp1250ToWide(std::string_view cp1250);
std::string WideToCp1250(std::wstring_view wide);
#endif

}  // namespace codepage
