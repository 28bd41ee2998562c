/*
 * Implements the shared text helpers. Trimming drops bytes 0 to 32. Case conversion works through
 * the code page's table, or for ASCII only. The file also parses the script's integers, does plain
 * substring replacement, gives the I/O error texts and does printf-style formatting into a
 * std::string. Only StrToInt raises a ScriptError; TryStrToInt just returns false and leaves value
 * unwritten.
 */
#include "base/Text.h"

#include <cstdarg>
#include <cstdio>

#include "base/CodePage.h"
#include "base/ScriptError.h"

namespace text {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlankOrControl(s[b])) ++b;
  while (e > b && IsBlankOrControl(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsBlankOrControl(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

char UpperCp1250Char(char c) { return static_cast<char>(codepage::ToUpper(static_cast<unsigned char>(c))); }
char LowerCp1250Char(char c) { return static_cast<char>(codepage::ToLower(static_cast<unsigned char>(c))); }

std::string UpperCp1250(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperCp1250Char(c);
  return r;
}

std::string LowerCp1250(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = LowerCp1250Char(c);
  return r;
}

// Texts of different lengths never match. Identical bytes skip the table lookup; only differing
// bytes are compared after upper-casing.
bool SameTextCp1250(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && UpperCp1250Char(a[i]) != UpperCp1250Char(b[i])) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only spaces are skipped in front. A tab, or a blank after the digits, makes the text invalid.
bool TryStrToInt(const std::string& s, int32_t& value) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size()) return false;
  // Hexadecimal: "$", "x", "X", "0x" or "0X", no sign.
  size_t hexStart = std::string::npos;
  // A hex prefix must come first: no sign may precede it. So "-$1" takes the decimal path and
  // fails on the '$'.
  if (s[i] == '$' || s[i] == 'x' || s[i] == 'X')
    hexStart = i + 1;
  else if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X'))
    hexStart = i + 2;
  if (hexStart != std::string::npos) {
    if (hexStart >= s.size()) return false;
    uint64_t v = 0;
    for (size_t k = hexStart; k < s.size(); ++k) {
      int d = HexDigit(s[k]);
      if (d < 0) return false;
      v = v * 16 + static_cast<uint64_t>(d);
      // The value is checked after each digit, so a longer text fails before the 64-bit value can
      // overflow. Up to 32 full bits are taken and read as signed: $FFFFFFFF gives -1 and
      // $80000000 gives INT32_MIN.
      if (v > 0xFFFFFFFFull) return false;
    }
    value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
  }
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // The limit 2147483648 lets "-2147483648" through the loop. The range check after the sign
    // then rejects the positive 2147483648.
    if (v > 0x80000000ll) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(const std::string& s) {
  int32_t v = 0;
  if (!TryStrToInt(s, v)) throw ScriptError("'" + s + "' is not a valid integer value");
  return v;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  // An empty pattern would match at every position, so the text comes back unchanged.
  if (from.empty()) return std::string(s);
  std::string r;
  r.reserve(s.size());
  size_t pos = 0;
  for (;;) {
    size_t hit = s.find(from, pos);
    if (hit == std::string_view::npos) break;
    r.append(s.substr(pos, hit - pos));
    r.append(to);
    // Searching resumes past the match, so inserted text is never searched again: replacing "a"
    // with "aa" in "aa" gives "aaaa".
    pos = hit + from.size();
  }
  r.append(s.substr(pos));
  return r;
}

std::string IOErrorText(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return Format("I/O error %d", code);
  }
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  // The first pass, with a null buffer, only measures the length. The va_copy is needed because a
  // va_list used by one vsnprintf cannot be reused. A formatting error, where n is negative,
  // yields an empty string.
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string r(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // Passing size + 1 lets the terminating NUL land in the string's own terminator slot.
  if (n > 0) std::vsnprintf(r.data(), r.size() + 1, fmt, args);
  va_end(args);
  return r;
}

}  // namespace text
