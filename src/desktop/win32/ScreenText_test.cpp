#include "desktop/win32/ScreenText.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenTextTest, CzechTextsSurviveTheWayToTheScreenAndBack) {
  // "Žluťoučký kůň" in Windows-1250.
  const std::string cp1250 = "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2";
  const std::wstring wide = L"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148";
  EXPECT_EQ(win32ui::Widen(cp1250), wide);
  EXPECT_EQ(win32ui::Narrow(wide), cp1250);
  EXPECT_EQ(win32ui::Widen(""), L"");
  EXPECT_EQ(win32ui::Narrow(L""), "");
  // Typed into an edit box, a character the code page lacks becomes "?".
  EXPECT_EQ(win32ui::Narrow(L"a\u4E2Db"), "a?b");
}

}  // namespace
