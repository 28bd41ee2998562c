/*
 * Works out how a text file's bytes are encoded and converts them to Windows-1250. DetectEncoding
 * first looks for byte-order marks. Without one, it scans the text as UTF-8, passing over ASCII
 * eight bytes at a time. DecodeTextFile then decodes UTF-8 through NextUtf8, or UTF-16 through
 * FromUtf16, one character at a time. Each character is mapped back to a byte by a sorted table
 * built once from the code page. Every failure goes through Fail, which counts the lines of the
 * output converted so far to name the line.
 */
#include "base/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/ByteSearch.h"
#include "base/ScriptError.h"
#include "base/Text.h"
#include "base/CodePage.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The top bit of each of eight bytes. A word ANDed with it is zero only when all eight bytes are
// ASCII.
constexpr uint64_t kHighBits = 0x8080808080808080ull;

bool StartsWith(std::string_view data, std::string_view prefix) { return data.substr(0, prefix.size()) == prefix; }

// One UTF-8 character from data[i]; false for a broken, overlong or
// out-of-range sequence (i is then left where it was).
bool NextUtf8(std::string_view data, size_t& i, char32_t& cp) {
  unsigned char lead = static_cast<unsigned char>(data[i]);
  size_t length;
  char32_t minimum;
  if (lead < 0x80) {
    cp = lead;
    ++i;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // C0 and C1 are not accepted as lead bytes. Leads from F5 up would pass U+10FFFF.
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  // A sequence cut off by the end of the data counts as broken.
  if (i + length > data.size()) return false;
  for (size_t k = 1; k < length; ++k) {
    unsigned char c = static_cast<unsigned char>(data[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // The minimum per length catches overlong forms: E0 80 AF decodes to 0x2F, below 0x800. UTF-16
  // surrogate values are not characters in UTF-8.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += length;
  return true;
}

// The Windows-1250 byte of a character, looked up in the code page's own
// table, sorted by character for a binary search.
class TCp1250Encoder {
 public:
  TCp1250Encoder() {
    // Each high byte is paired with its character, then sorted by character so Encode can
    // binary-search it. Bytes below 0x80 map to themselves and are not stored.
    for (int b = 0x80; b < 0x100; ++b) high_[b - 0x80] = {codepage::ToCodePoint(static_cast<unsigned char>(b)), static_cast<char>(b)};
    std::sort(high_.begin(), high_.end());
  }
  bool Encode(char32_t cp, char& out) const {
    if (cp < 0x80) {
      out = static_cast<char>(cp);
      return true;
    }
    auto it = std::lower_bound(high_.begin(), high_.end(), std::pair<char32_t, char>(cp, '\0'),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    // lower_bound gives the first entry not below cp. A miss is either past the end or a different
    // character.
    if (it == high_.end() || it->first != cp) return false;
    out = it->second;
    return true;
  }

 private:
  std::array<std::pair<char32_t, char>, 128> high_{};
};

const TCp1250Encoder& Encoder() {
  // A function-local static, so the table is built once, on first use.
  static const TCp1250Encoder encoder;
  return encoder;
}

// The line (from 1) the next character of converted text starts on.
int LineOf(const std::string& convertedSoFar) {
  int line = 1;
  for (size_t i = 0; i < convertedSoFar.size(); ++i) {
    char c = convertedSoFar[i];
    if (c == '\n' || (c == '\r' && (i + 1 == convertedSoFar.size() || convertedSoFar[i + 1] != '\n'))) ++line;
  }
  return line;
}

[[noreturn]] void Fail(const std::string& fileName, const std::string& convertedSoFar, const std::string& what) {
  throw ScriptError(text::Format("Soubor %s, radek %d: ", fileName.c_str(), LineOf(convertedSoFar)) + what);
}

void Append(std::string& out, char32_t cp, const std::string& fileName) {
  char byte;
  // Fail takes out, the text converted before this character, so the line named is the one the
  // character is on.
  if (!Encoder().Encode(cp, byte))
    Fail(fileName, out, text::Format("znak U+%04X nelze prevest do kodovani Windows-1250", static_cast<unsigned>(cp)));
  out += byte;
}

std::string FromUtf8(std::string_view data, const std::string& fileName) {
  std::string out;
  // Output never exceeds input, as each character becomes one byte.
  out.reserve(data.size());
  size_t i = 0;
  while (i < data.size()) {
    char32_t cp;
    if (!NextUtf8(data, i, cp)) Fail(fileName, out, "neplatny zapis znaku v kodovani UTF-8");
    Append(out, cp, fileName);
  }
  return out;
}

std::string FromUtf16(std::string_view data, bool bigEndian, const std::string& fileName) {
  std::string out;
  out.reserve(data.size() / 2);
  auto unitAt = [&](size_t i) -> char32_t {
    unsigned char a = static_cast<unsigned char>(data[i]), b = static_cast<unsigned char>(data[i + 1]);
    // In little-endian order the second byte of the pair is the high one.
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  const char* broken = "neplatny zapis znaku v kodovani UTF-16";
  size_t i = 0;
  // Loops while a whole two-byte unit remains. An odd last byte is left over for the check after
  // the loop.
  while (i + 1 < data.size()) {
    char32_t cp = unitAt(i);
    i += 2;
    // A high surrogate needs a low one after it. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= data.size()) Fail(fileName, out, broken);
      char32_t low = unitAt(i);
      if (low < 0xDC00 || low > 0xDFFF) Fail(fileName, out, broken);
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      Fail(fileName, out, broken);
    }
    Append(out, cp, fileName);
  }
  if (i < data.size()) Fail(fileName, out, broken);  // half a character at the end
  return out;
}

}  // namespace

std::string EncodingName(TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::Cp1250: return "Windows-1250";
    case TTextEncoding::Utf8: return "UTF-8";
    case TTextEncoding::Utf8Bom: return "UTF-8 with byte-order mark";
    case TTextEncoding::Utf16Le: return "UTF-16 LE";
    case TTextEncoding::Utf16Be: return "UTF-16 BE";
  }
  return "?";
}

TTextEncoding DetectEncoding(std::string_view data) {
  if (StartsWith(data, kUtf8Bom)) return TTextEncoding::Utf8Bom;
  if (StartsWith(data, kUtf16LeBom)) return TTextEncoding::Utf16Le;
  if (StartsWith(data, kUtf16BeBom)) return TTextEncoding::Utf16Be;
  data = data.substr(0, text::FindByte(data, '\0'));
  bool holdsCp1250Letter = false;
  size_t i = 0;
  while (i < data.size()) {
    // Most of a text is ASCII: it is passed over eight bytes at a time.
    uint64_t eight;
    // memcpy avoids an unaligned 64-bit read. The comma operator then tests the copied word
    // against the high bits.
    if (i + sizeof eight <= data.size() && (std::memcpy(&eight, data.data() + i, sizeof eight), eight & kHighBits) == 0) {
      i += sizeof eight;
      continue;
    }
    char32_t cp;
    // The first broken sequence means the text is not UTF-8, and it is then taken as Windows-1250.
    if (!NextUtf8(data, i, cp)) return TTextEncoding::Cp1250;
    char byte;
    // Only a multi-byte character that Windows-1250 holds counts as proof. Pure ASCII, or valid
    // UTF-8 holding only foreign characters, stays Windows-1250.
    if (cp >= 0x80 && Encoder().Encode(cp, byte)) holdsCp1250Letter = true;
  }
  return holdsCp1250Letter ? TTextEncoding::Utf8 : TTextEncoding::Cp1250;
}

TDecodedText DecodeTextFile(std::string data, const std::string& fileName) {
  TTextEncoding encoding = DetectEncoding(data);
  switch (encoding) {
    // Windows-1250 text is moved out unconverted.
    case TTextEncoding::Cp1250: return {std::move(data), encoding};
    // UTF-8 is cut at the first NUL, like the part detection looked at.
    case TTextEncoding::Utf8: return {FromUtf8(std::string_view(data).substr(0, data.find('\0')), fileName), encoding};
    case TTextEncoding::Utf8Bom: {
      std::string_view body = std::string_view(data).substr(kUtf8Bom.size());
      return {FromUtf8(body.substr(0, body.find('\0')), fileName), encoding};
    }
    // UTF-16 is not cut at a NUL byte, since its ASCII characters contain zero bytes.
    case TTextEncoding::Utf16Le: return {FromUtf16(std::string_view(data).substr(2), false, fileName), encoding};
    case TTextEncoding::Utf16Be: return {FromUtf16(std::string_view(data).substr(2), true, fileName), encoding};
  }
  return {std::move(data), encoding};
}
