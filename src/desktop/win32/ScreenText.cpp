/*
 * Converts between Windows-1250 bytes and UTF-16: widening maps each byte to a code point, while
 * narrowing goes through UTF-8.
 */
#include "desktop/win32/ScreenText.h"

#include <windows.h>

#include "base/CodePage.h"

namespace win32ui {

std::wstring Widen(std::string_view cp1250) {
  std::wstring wide;
  wide.reserve(cp1250.size());
  for (char c : cp1250) wide += static_cast<wchar_t>(codepage::ToCodePoint(static_cast<unsigned char>(c)));
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // The first call only measures the UTF-8 length; the second fills a buffer of exactly that size.
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return codepage::Utf8ToCp1250(utf8);
}

}  // namespace win32ui
