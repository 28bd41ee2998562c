/*
 * Tests TStringParams directly: case-insensitive names, trimmed values, defaults and the error for
 * an unknown variable, expansion (including references that a replacement completes or leaves
 * unterminated), the old value kept after a failed store, and look-ups among many variables and
 * along a long line.
 */
#include "engine/StringParams.h"

#include <gtest/gtest.h>

#include "base/ScriptError.h"

namespace {

const std::string kUnknown = "Nezn\xE1m\xE1 prom\xECnn\xE1 ";

// Only a ScriptError is caught; any other exception fails the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ScriptError& e) {
    return e.Message();
  }
  return "(no error)";
}

}  // namespace

TEST(StringParamsTest, NamesAreCaseInsensitiveAndStoredInAsciiUpperCase) {
  TStringParams p;
  p.SetParam("Path", "1");
  EXPECT_EQ(p.GetParam("PATH", ""), "1");
  EXPECT_EQ(p.GetParam("path", ""), "1");
  EXPECT_EQ(p.NameAt(0), "PATH");
  // Letters outside a-z match their other case but are stored as written.
  p.SetParam("\xE8" "as", "x");  // čas
  EXPECT_EQ(p.GetParam("\xC8" "AS", ""), "x");  // ČAS
  // Only a-z are upper-cased in the stored name, while look-ups match either case through the code
  // page.
  EXPECT_EQ(p.NameAt(1), "\xE8" "AS");
  EXPECT_EQ(p.Count(), 2);
}

TEST(StringParamsTest, ValuesAreTrimmedAndAnEmptyValueStillExists) {
  TStringParams p;
  p.SetParam("A", "  a b  ");
  EXPECT_EQ(p.GetParam("A", ""), "a b");
  p.SetParam("E", " \t \r\n");
  EXPECT_EQ(p.GetParam("E", ""), "");  // exists: no error
}

TEST(StringParamsTest, GetParamDefaultAndMissingVariable) {
  TStringParams p;
  EXPECT_EQ(p.GetParam("Nope", "x"), "x");
  EXPECT_FALSE(p.Exists("Nope"));
  EXPECT_EQ(ErrorOf([&] { p.GetParam("NoPe", ""); }), kUnknown + "NoPe");
}

TEST(StringParamsTest, ExpansionRules) {
  TStringParams p;
  p.SetParam("A", "1");
  p.SetParam("B", "2");
  p.SetParam("D", "$");
  p.SetParam("X", "x");
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"${A}-${B}", "1-2"}, {"${a}", "1"},        {"${D}{X}", "x"},  // a "${" made by a replacement
      {"$ { } $x", "$ { } $x"}, {"a${A}b${A}c", "a1b1c"},
      {"${A", "${A"},          // no "}" after it: stays as written
      {"${A}${B", "1${B"},     {"end ${", "end ${"},
  };
  for (const auto& c : cases) EXPECT_EQ(p.ExpandParams(c.in), c.out) << c.in;
  // The name runs to the first "}", so it is "${A", which does not exist.
  EXPECT_EQ(ErrorOf([&] { p.ExpandParams("${${A}}"); }), kUnknown + "${A");
  EXPECT_EQ(ErrorOf([&] { p.ExpandParams("${}"); }), kUnknown);
  p.SetParam("", "empty name");
  EXPECT_EQ(p.ExpandParams("${}"), "empty name");
}

TEST(StringParamsTest, AValueWithAnUnterminatedReferenceExpandsToAnEnd) {
  TStringParams p;
  p.SetParam("P", "${P");  // unterminated: stored as written
  EXPECT_EQ(p.GetParam("P", ""), "${P");
  // Each expansion of P puts back "${P" and uses up one "}". After three rounds no "}" is left, so
  // "${P" stays.
  EXPECT_EQ(p.ExpandParams("${P}}}"), "${P");
  p.SetParam("B", "{B}");
  p.SetParam("D", "$");
  // The "$" that D leaves, together with B's "{", forms "${B}" again, so B expands twice before
  // "{B}" stays.
  EXPECT_EQ(p.ExpandParams("${D}${B}"), "{B}");
}

TEST(StringParamsTest, AFailedStoreKeepsTheOldValueAndOrderIsFirstDefinition) {
  TStringParams p;
  p.SetParam("First", "1");
  p.SetParam("Second", "2");
  // Expansion throws before anything is stored, so First keeps "1".
  EXPECT_EQ(ErrorOf([&] { p.SetParam("First", "${Undefined}"); }), kUnknown + "Undefined");
  EXPECT_EQ(p.GetParam("FIRST", ""), "1");
  p.SetParam("first", "again");
  EXPECT_EQ(p.NameAt(0), "FIRST");
  EXPECT_EQ(p.ValueAt(0), "again");
  EXPECT_EQ(p.NameAt(1), "SECOND");
}

TEST(StringParamsTest, ALongLineOfReferencesExpandsWhole) {
  TStringParams p;
  p.SetParam("V", "ab");
  p.SetParam("D", "$");
  constexpr int kReferences = 100000;
  std::string line, expected;
  for (int i = 0; i < kReferences; ++i) {
    line += "${V}-";
    expected += "ab-";
  }
  // A reference that a replacement completes, far along the line.
  line += "${D}{V}";
  expected += "ab";
  EXPECT_EQ(p.ExpandParams(line), expected);
  EXPECT_EQ(p.ExpandParams(line + "${"), expected + "${");
}

TEST(StringParamsTest, ManyVariablesAreEachFoundByName) {
  TStringParams p;
  constexpr int kVariables = 50000;
  for (int i = 0; i < kVariables; ++i) p.SetParam("v" + std::to_string(i), std::to_string(i));
  // "V7" replaces v7 in place at index 7, so the count stays 50000.
  p.SetParam("V7", "seven");
  EXPECT_EQ(p.Count(), kVariables);
  EXPECT_EQ(p.GetParam("v7", ""), "seven");
  EXPECT_EQ(p.NameAt(7), "V7");
  EXPECT_EQ(p.GetParam("V49999", ""), "49999");
  EXPECT_FALSE(p.Exists("v50000"));
}
