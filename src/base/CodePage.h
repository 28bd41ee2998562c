#pragma once
// The Windows-1250 code page: 8-bit text inside the program, UTF-8 at the
// edges (screen, terminal, file names handed to the operating system).

#include <string>
#include <string_view>

namespace codepage {

unsigned char ToUpper(unsigned char c);
unsigned char ToLower(unsigned char c);
char32_t ToCodePoint(unsigned char c);

std::string Cp1250ToUtf8(std::string_view cp1250);
// Characters the code page cannot hold become "?".
std::string Utf8ToCp1250(std::string_view utf8);

}  // namespace codepage
