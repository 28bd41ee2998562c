/*
 * Maps legacy face names to metric-compatible faces, and bold and italic flags to the toolkit's
 * one-letter style prefix.
 */
#include "desktop/fltk/FontFaces.h"

#include <array>
#include <utility>

#include "base/Text.h"

std::string SubstituteFontFace(const std::string& face) {
  static constexpr std::array<std::pair<const char*, const char*>, 8> kTwins = {{
      {"MS SANS SERIF", "Arial"},
      {"MICROSOFT SANS SERIF", "Arial"},
      {"MS SHELL DLG", "Arial"},
      {"MS SHELL DLG 2", "Arial"},
      {"TAHOMA", "Arial"},
      {"SYSTEM", "Arial"},
      {"MS SERIF", "Times New Roman"},
      {"COURIER", "Courier New"},
  }};
  // Trimmed and upper-cased so " ms sans serif " matches; a name with no match is returned exactly
  // as given, untrimmed.
  std::string key = text::UpperAscii(text::Trim(face));
  for (const auto& [name, twin] : kTwins)
    if (key == name) return twin;
  return face;
}

char FontStylePrefix(bool bold, bool italic) {
  if (bold && italic) return 'P';
  if (bold) return 'B';
  if (italic) return 'I';
  return ' ';
}
