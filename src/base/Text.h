#pragma once
// Text helpers shared by every subsystem. Texts are 8-bit strings in the
// Windows-1250 code page.

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Characters of codes 0 to 32 count as blank for trimming and word cutting.
inline bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);

// a-z to A-Z; every other byte unchanged.
std::string UpperAscii(std::string_view s);

// Case conversion by the letter rules of Windows-1250 (accented letters too).
char UpperCp1250Char(char c);
char LowerCp1250Char(char c);
std::string UpperCp1250(std::string_view s);
std::string LowerCp1250(std::string_view s);
bool SameTextCp1250(std::string_view a, std::string_view b);

// The script's number rule: blanks, then [sign] decimal digits, or hex digits
// after "$", "x", "X", "0x", "0X"; the value must fit 32 bits (hex may use all 32).
// Raises "'%s' is not a valid integer value".
int32_t StrToInt(const std::string& s);
bool TryStrToInt(const std::string& s, int32_t& value);
// A hex digit's value (either letter case); -1 for any other character.
int HexDigit(char c);
std::string IntToStr(int64_t value);

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// Texts of the I/O error, chosen by the Windows-style error code.
std::string IOErrorText(int code);

// printf-style formatting for the system's message texts.
// On Windows the printf behind it is mingw's conforming one (%zu, %lld), not
// the system's, so the check follows the GNU rules there too.
#if defined(__MINGW32__)
std::string Format(const char* fmt, ...) __attribute__((format(gnu_printf, 1, 2)));
#else
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
#endif

}  // namespace text
