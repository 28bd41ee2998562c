#include "base/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ScriptError.h"
#include "base/CodePage.h"
#include "tlk/PatchLoader.h"
#include "support/TempFolder.h"
#include "support/TlkTables.h"

namespace {

std::string Cp1250(const char* utf8) { return codepage::Utf8ToCp1250(utf8); }

std::string Utf16(const std::u16string& units, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : units) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

std::string ErrorOf(std::string data) {
  try {
    DecodeTextFile(std::move(data), "Rules.txt");
  } catch (const ScriptError& e) {
    return e.Message();
  }
  return "(no error)";
}

const char kSentence[] = "Příliš žluťoučký kůň úpěl ďábelské ódy.";

// Texts saved in Windows-1250 stay byte for byte what they were, however
// their accented letters happen to line up.
TEST(TextEncodingTest, Cp1250TextIsNotMistakenForUtf8) {
  const char* texts[] = {
      kSentence,
      "SET _INFO Jiří Šťastný, Věra Černá, Růžena Dvořáková, Ondřej Chýlek\r\n",
      "MESSAGE Čti mě: ěščřžýáíéůú ĚŠČŘŽÝÁÍÉŮÚ",
      // Upper-case letter then Š: these bytes (CD 8A) are valid UTF-8 too,
      // but decode only to a character no Windows-1250 text holds.
      "SET JMENO MÍŠA\r\n",
      "Plain ASCII [Init]\r\n",
  };
  for (const char* utf8 : texts) {
    std::string cp1250 = Cp1250(utf8);
    TDecodedText decoded = DecodeTextFile(cp1250, "Rules.txt");
    EXPECT_EQ(decoded.Encoding, TTextEncoding::Cp1250) << utf8;
    EXPECT_EQ(decoded.Text, cp1250) << utf8;
  }
}

// The same text in every supported encoding gives the same Windows-1250 bytes.
TEST(TextEncodingTest, EveryEncodingGivesTheCp1250Twin) {
  const std::string utf8 = std::string("[Init]\r\nMESSAGE ") + kSentence + "\r\nSET A Ťuk €\n";
  const std::u16string utf16 = u"[Init]\r\nMESSAGE Příliš žluťoučký kůň úpěl ďábelské ódy.\r\nSET A Ťuk €\n";
  const std::string twin = Cp1250(utf8.c_str());
  const struct {
    std::string data;
    TTextEncoding encoding;
  } cases[] = {
      {utf8, TTextEncoding::Utf8},
      {"\xEF\xBB\xBF" + utf8, TTextEncoding::Utf8Bom},
      {Utf16(utf16, false), TTextEncoding::Utf16Le},
      {Utf16(utf16, true), TTextEncoding::Utf16Be},
  };
  for (const auto& c : cases) {
    TDecodedText decoded = DecodeTextFile(c.data, "Rules.txt");
    EXPECT_EQ(decoded.Encoding, c.encoding) << EncodingName(c.encoding);
    EXPECT_EQ(decoded.Text, twin) << EncodingName(c.encoding);
  }
  // A mark alone decides, even for text that is plain ASCII.
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF[Init]", "x").Text, "[Init]");
}

// The error names the file, the line the character is on and the character.
TEST(TextEncodingTest, UnconvertibleOrBrokenTextIsAnErrorWithItsLine) {
  const std::string lineEnds = "[Init]\r\nSET A b\rSET C d\n";  // three line ends of three kinds
  const struct {
    std::string data;
    const char* expected;
  } cases[] = {
      {lineEnds + "MESSAGE Čaj 中", "Soubor Rules.txt, radek 4: znak U+4E2D nelze prevest do kodovani Windows-1250"},
      {"\xEF\xBB\xBF" + lineEnds + "MESSAGE \xC4", "Soubor Rules.txt, radek 4: neplatny zapis znaku v kodovani UTF-8"},
      {"\xEF\xBB\xBF" "A\xC0\xAF", "Soubor Rules.txt, radek 1: neplatny zapis znaku v kodovani UTF-8"},  // overlong "/"
      {Utf16(u"a\nb\n\U0001F600", false), "Soubor Rules.txt, radek 3: znak U+1F600 nelze prevest do kodovani Windows-1250"},
      {Utf16(u"a\n", true) + std::string("\xD8\x00\x00\x41", 4), "Soubor Rules.txt, radek 2: neplatny zapis znaku v kodovani UTF-16"},
      {Utf16(u"ab", false) + "x", "Soubor Rules.txt, radek 1: neplatny zapis znaku v kodovani UTF-16"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.data), c.expected);
}

// A patch file saved as UTF-8 with a mark: the mark is not text of entry 0,
// and a bad character stops the load before any of the file's entries is stored.
TEST(TextEncodingTest, PatchFilesAreConvertedBeforeTheirEntriesAreTaken) {
  TTempFolder folder;
  tlktest::WriteFile("ok.txt", "\xEF\xBB\xBF>1\r\nŽluťoučký kůň\r\n>2\r\nÓda\r\n");
  tlktest::WriteFile("bad.txt", "\xEF\xBB\xBF>3\r\nDobrý\r\n>4\r\nš 中\r\n");
  TPatchLoader store;
  store.LoadPatch("ok.txt");
  ASSERT_EQ(store.Count(), 2u);
  EXPECT_EQ(store.FindText(0), "");
  EXPECT_EQ(store.FindText(1), Cp1250("Žluťoučký kůň"));
  EXPECT_EQ(store.FindText(2), Cp1250("Óda"));
  try {
    store.LoadPatch("bad.txt");
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Message(), "Soubor bad.txt, radek 4: znak U+4E2D nelze prevest do kodovani Windows-1250");
  }
  EXPECT_EQ(store.Count(), 2u);
  EXPECT_EQ(store.FindText(3), "");
}

}  // namespace
