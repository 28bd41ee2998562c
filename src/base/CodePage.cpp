/*
 * Converts between the Windows-1250 bytes used inside the program and Unicode as UTF-8 or UTF-16,
 * and maps single bytes to upper or lower case. Each byte gets its code point from kHighHalf
 * (bytes below 0x80 are their own code point), and the way back searches the same table, so both
 * directions stay in step. Case mapping uses two 256-entry tables built once, on first use.
 */
#include "base/CodePage.h"

#include <array>

// Windows-1250, the code page the installer's scripts, patches and talk tables
// are written in. Bytes the code page leaves undefined map to the C1 control of
// the same number, so every byte survives a round trip.

namespace codepage {
namespace {

// Entry i is the code point of byte 0x80 + i, and FromCodePoint returns the first index holding a
// code point. Every entry is below 0x10000, so each byte is one UTF-16 unit and at most three
// UTF-8 bytes.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  // Every byte starts as its own case, so bytes in no pair, such as digits and punctuation, map to
  // themselves; ASCII letters then differ by 32, e.g. 'a' 0x61 becomes 0x41.
  CaseTables() {
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c) {
      upper[c] = static_cast<unsigned char>(c - 32);
      lower[c - 32] = static_cast<unsigned char>(c);
    }
    // lower-case byte, upper-case byte
    static const unsigned char kPairs[][2] = {
      {0x9A, 0x8A},
      {0x9C, 0x8C},
      {0x9D, 0x8D},
      {0x9E, 0x8E},
      {0x9F, 0x8F},
      {0xB3, 0xA3},
      {0xB9, 0xA5},
      {0xBA, 0xAA},
      {0xBE, 0xBC},
      {0xBF, 0xAF},
      {0xE0, 0xC0},
      {0xE1, 0xC1},
      {0xE2, 0xC2},
      {0xE3, 0xC3},
      {0xE4, 0xC4},
      {0xE5, 0xC5},
      {0xE6, 0xC6},
      {0xE7, 0xC7},
      {0xE8, 0xC8},
      {0xE9, 0xC9},
      {0xEA, 0xCA},
      {0xEB, 0xCB},
      {0xEC, 0xCC},
      {0xED, 0xCD},
      {0xEE, 0xCE},
      {0xEF, 0xCF},
      {0xF0, 0xD0},
      {0xF1, 0xD1},
      {0xF2, 0xD2},
      {0xF3, 0xD3},
      {0xF4, 0xD4},
      {0xF5, 0xD5},
      {0xF6, 0xD6},
      {0xF8, 0xD8},
      {0xF9, 0xD9},
      {0xFA, 0xDA},
      {0xFB, 0xDB},
      {0xFC, 0xDC},
      {0xFD, 0xDD},
      {0xFE, 0xDE},
    };
    for (const auto& p : kPairs) {
      upper[p[0]] = p[1];
      lower[p[1]] = p[0];
    }
  }
};

// The function-local static is built on the first call, and C++ runs that initialisation once even
// with several threads; ToUpper and ToLower share it.
const CaseTables& Cases() {
  static const CaseTables tables;
  return tables;
}

// Here it only receives ToCodePoint results, so the four-byte branch is not reached; e.g. 0x20AC
// gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Code points outside ASCII are found by a linear search of the 128 entries; one that is not
// there, a surrogate included, becomes '?'.
char FromCodePoint(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  for (size_t i = 0; i < kHighHalf.size(); ++i)
    if (kHighHalf[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

unsigned char ToUpper(unsigned char c) { return Cases().upper[c]; }
unsigned char ToLower(unsigned char c) { return Cases().lower[c]; }

char32_t ToCodePoint(unsigned char c) { return c < 0x80 ? c : kHighHalf[c - 0x80]; }

std::string Cp1250ToUtf8(std::string_view cp1250) {
  std::string out;
  out.reserve(cp1250.size() + cp1250.size() / 4);
  for (char c : cp1250) AppendUtf8(out, ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

// Decodes one sequence at a time from its lead byte and hands the code point to FromCodePoint;
// e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which is table byte 0xE9. A byte that cannot lead,
// such as a stray continuation byte or 0xF8 and above, becomes one '?' and costs one byte.
std::string Utf8ToCp1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { out += '?'; ++i; continue; }
    // A sequence cut off by the end of the text gives one '?' for the lead and everything after
    // it.
    if (i + len > utf8.size()) { out += '?'; break; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
    // possible lead.
    if (!ok) { out += '?'; ++i; continue; }
    out += FromCodePoint(cp);
    i += len;
  }
  return out;
}

namespace {

// Both directions for any string of UTF-16 units.
template <class Unit>
std::basic_string<Unit> ToUtf16Units(std::string_view cp1250) {
  std::basic_string<Unit> out;
  out.reserve(cp1250.size());
  // Each byte becomes exactly one unit, so out has the same length as cp1250.
  for (char c : cp1250) out += static_cast<Unit>(ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

template <class Unit>
std::string FromUtf16Units(std::basic_string_view<Unit> utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    // The cast makes a wchar_t unit read the same as a char16_t one.
    char32_t c = static_cast<char16_t>(utf16[i]);
    out += FromCodePoint(c);  // a surrogate is no character of the code page: "?"
    // A character beyond the basic plane is one "?", not two.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size()) {
      char32_t next = static_cast<char16_t>(utf16[i + 1]);
      if (next >= 0xDC00 && next < 0xE000) ++i;
    }
  }
  return out;
}

}  // namespace

std::u16string Cp1250ToUtf16(std::string_view cp1250) { return ToUtf16Units<char16_t>(cp1250); }
std::string Utf16ToCp1250(std::u16string_view utf16) { return FromUtf16Units(utf16); }

#if WCHAR_MAX == 0xFFFF
// Built only where wchar_t is 16 bits, so a wide unit is a UTF-16 unit.
std::wstring Cp1250ToWide(std::string_view cp1250) { return ToUtf16Units<wchar_t>(cp1250); }
std::string WideToCp1250(std::wstring_view wide) { return FromUtf16Units(wide); }
#endif

}  // namespace codepage
