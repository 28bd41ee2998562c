#include "desktop/fltk/FltkFonts.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>

#include "base/CodePage.h"
#include "desktop/fltk/FontFaces.h"
#include "ui/FontSize.h"

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The family fontconfig would draw a face with: an alias of the face, or
// the configured fallback when nothing like it is installed.
std::string InstalledFamily(const std::string& utf8Face) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return utf8Face;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8Face.c_str()));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* family = nullptr;
  if (match && FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch && family)
    return reinterpret_cast<const char*>(family);
  return utf8Face;
}

// The toolkit's font table is program-wide and keeps pointers to the names
// it is given, so the numbers handed out, and the names, live as long as the
// program; so does what fontconfig said about each face.
struct TFaceRegistry {
  std::map<std::string, std::string> families;  // face as given -> installed family
  std::map<std::string, Fl_Font> numbers;        // style prefix and family -> font number
};

TFaceRegistry& Registry() {
  static TFaceRegistry registry;
  return registry;
}

const std::string& FamilyOf(const std::string& utf8Face) {
  auto& families = Registry().families;
  auto found = families.find(utf8Face);
  if (found == families.end()) found = families.emplace(utf8Face, InstalledFamily(utf8Face)).first;
  return found->second;
}

Fl_Font NumberOf(const std::string& toolkitName) {
  auto& numbers = Registry().numbers;
  auto found = numbers.find(toolkitName);
  if (found != numbers.end()) return found->second;
  Fl_Font number = static_cast<Fl_Font>(FL_FREE_FONT + numbers.size());
  auto inserted = numbers.emplace(toolkitName, number).first;
  Fl::set_font(number, inserted->first.c_str());
  return number;
}

}  // namespace

TFltkFont FltkFontFor(const TFontModel& font, int dotsPerInch) {
  const std::string& family = FamilyOf(codepage::Cp1250ToUtf8(SubstituteFontFace(font.Name)));
  TFltkFont result;
  result.Face = NumberOf(FontStylePrefix(font.Bold, font.Italic) + family);
  result.PixelSize = FontPixelHeight(font.Size, dotsPerInch);
  return result;
}

void SetFltkFont(const TFltkFont& font) { fl_font(font.Face, font.PixelSize); }

int MeasureCp1250(const std::string& cp1250) {
  std::string utf8 = codepage::Cp1250ToUtf8(cp1250);
  return static_cast<int>(fl_width(utf8.c_str(), static_cast<int>(utf8.size())) + 0.5);
}
