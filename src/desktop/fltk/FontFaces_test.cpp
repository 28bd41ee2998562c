/*
 * Checks that face substitution ignores letter case and leaves unknown or modern faces alone, and
 * that each bold and italic combination yields its own prefix.
 */
#include "desktop/fltk/FontFaces.h"

#include <gtest/gtest.h>

namespace {

TEST(FontFacesTest, OldInterfaceFacesGetTheirMetricTwins) {
  EXPECT_EQ(SubstituteFontFace("MS Sans Serif"), "Arial");
  EXPECT_EQ(SubstituteFontFace("ms sans serif"), "Arial");
  EXPECT_EQ(SubstituteFontFace("MS Serif"), "Times New Roman");
  // A face that is already a twin comes back unchanged rather than being mapped again.
  EXPECT_EQ(SubstituteFontFace("Times New Roman"), "Times New Roman");
  EXPECT_EQ(SubstituteFontFace("Bookman Old Style"), "Bookman Old Style");
}

TEST(FontFacesTest, StylePrefixNamesBoldAndItalic) {
  EXPECT_EQ(FontStylePrefix(false, false), ' ');
  EXPECT_EQ(FontStylePrefix(true, false), 'B');
  EXPECT_EQ(FontStylePrefix(false, true), 'I');
  EXPECT_EQ(FontStylePrefix(true, true), 'P');
}

}  // namespace
