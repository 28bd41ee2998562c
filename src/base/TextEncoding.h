#pragma once
// Scripts and patch files may be saved as Windows-1250 (the system's own
// code page), UTF-8 or UTF-16. Whatever they were saved as, the program reads
// them as Windows-1250 text: this is the one place that tells the encodings
// apart and converts.

#include <string>
#include <string_view>

enum class TTextEncoding { Cp1250, Utf8, Utf8Bom, Utf16Le, Utf16Be };

// The encoding's name as shown to script authors ("Windows-1250", "UTF-8", ...).
std::string EncodingName(TTextEncoding encoding);

// How the bytes of a text file are taken:
// - a UTF-8 byte-order mark, or a UTF-16 one (LE or BE), decides;
// - without one, text that is valid UTF-8 and holds at least one multi-byte
//   character that Windows-1250 can hold is UTF-8 (Windows-1250 text with
//   accented letters is almost never valid UTF-8, and when it happens to be,
//   it decodes only to characters no Czech text uses);
// - everything else is Windows-1250, taken byte for byte.
// Only the part before the first NUL byte counts for 8-bit text, as when it is read.
TTextEncoding DetectEncoding(std::string_view data);

struct TDecodedText {
  std::string Text;  // Windows-1250, without the byte-order mark
  TTextEncoding Encoding = TTextEncoding::Cp1250;
};

// Converts a file's content to Windows-1250. A character Windows-1250 cannot
// hold, or a broken UTF-8/UTF-16 sequence, raises a script error naming the
// file, the line (from 1) and the character, before any of the text is used.
// Windows-1250 text is handed back as it came, without a copy.
TDecodedText DecodeTextFile(std::string data, const std::string& fileName);
